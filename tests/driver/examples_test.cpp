// Small koord.txt files through the real program, with their exact console
// output, and the outline the same files give in-process. The bundled
// examples are read from the README's table, so the traces printed there
// are the program's own, each marked with what made its outline, and each
// large enough to be seen in the first frame; the README's list of files
// that read fewer points than meant is run the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "hull/build.h"
#include "hull/sort.h"
#include "support/hull_checks.h"
#include "support/program_runner.h"
#include "support/reference_walk.h"

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

using Outline = std::vector<std::pair<float, float>>;

// The records of `koord`, sorted as the program sorts them.
std::vector<HullVertex> sortedRecords(const std::filesystem::path& dir) {
    VertexArray array;
    EXPECT_EQ(readVertices((dir / "koord.txt").c_str(), array), ReadResult::ok);
    sortVertices(array.vertices, array.vertexCount);
    std::vector<HullVertex> v(array.vertices, array.vertices + array.vertexCount);
    std::free(array.vertices);
    return v;
}

Outline positionsOf(const std::vector<HullVertex>& v) {
    Outline outline;
    for (int32_t i : hull_checks::outlineOf(v.data(), static_cast<int32_t>(v.size()))) outline.emplace_back(v[i].x, v[i].y);
    return outline;
}

enum class Walk {
    kept,          // every join closes and the outline holds every corner: links and trace are the walk's
    joinFails,     // some join fails: its range became its exact hull
    missesCorner,  // every join closes, the outline misses a corner: the walk's trace, the exact hull
};

struct FixtureCase {
    const char* name;
    const char* koord;
    const char* console;  // everything on standard output, without a display
    Outline outline;      // by next from record 0
    Walk walk;
    friend void PrintTo(const FixtureCase& c, std::ostream* os) { *os << c.name; }
};

class Fixture : public ::testing::TestWithParam<FixtureCase> {};

TEST_P(Fixture, ConsoleAndOutline) {
    const FixtureCase& c = GetParam();
    const TempDir dir;
    dir.write("koord.txt", c.koord);
    const auto result = runProgram(dir.path());
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.out, c.console);

    std::vector<HullVertex> v = sortedRecords(dir.path());
    const int32_t count = static_cast<int32_t>(v.size());
    std::vector<HullVertex> plain = v;
    const reference_walk::Outcome walk = reference_walk::run(plain);
    hull_checks::TraceText traceText;
    buildHull(v.data(), 0, count - 1, traceText);
    const std::string& trace = traceText.text;

    EXPECT_EQ(positionsOf(v), c.outline);
    EXPECT_TRUE(hull_checks::keepsEveryCorner(v.data(), count));
    const bool walkRight = walk.everyJoinClosed && hull_checks::keepsEveryCorner(plain.data(), count);
    switch (c.walk) {
        case Walk::kept:
            ASSERT_TRUE(walkRight);
            EXPECT_EQ(trace, walk.trace);
            for (int32_t i = 0; i < count; ++i) {
                EXPECT_EQ(v[i].prev, plain[i].prev) << "prev of " << i;
                EXPECT_EQ(v[i].next, plain[i].next) << "next of " << i;
            }
            break;
        case Walk::joinFails:
            EXPECT_FALSE(walk.everyJoinClosed);
            break;
        case Walk::missesCorner:
            ASSERT_TRUE(walk.everyJoinClosed);
            EXPECT_FALSE(hull_checks::keepsEveryCorner(plain.data(), count));
            EXPECT_EQ(trace, walk.trace);
            EXPECT_TRUE(hull_checks::isExactHull(v.data(), count));
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Hull, Fixture,
    ::testing::Values(
        // the copies of (200, 100) change nothing: the walk's own trace and links
        FixtureCase{"GridWithRepeatsTheWalkCloses",
                    "0 300\n100 100\n100 300\n200 100\n200 100\n300 0\n300 300\n300 400\n400 200\n400 300\n",
                    "\nuneto: 107gore levo\n9gore levo\ngore levo\ngore desno\ngore levo\n",
                    {{0, 300}, {100, 100}, {300, 0}, {400, 200}, {400, 300}, {300, 400}}, Walk::kept},
        FixtureCase{"GridOnWhichAJoinFails", "0 200\n0 200\n0 200\n100 0\n200 0\n200 0\n200 0\n200 200\n",
                    "\nuneto: 8gore levo\ngore desno\n", {{0, 200}, {100, 0}, {200, 0}, {200, 200}}, Walk::joinFails},
        FixtureCase{"FourCollinear", "0 0\n1 0\n2 0\n3 0\n", "\nuneto: 4gore levo\ngore desno\n", {{0, 0}, {3, 0}},
                    Walk::joinFails},
        FixtureCase{"AllPointsEqual", "3 3\n3 3\n3 3\n3 3\n3 3\n", "\nuneto: 5", {{3, 3}, {3, 3}}, Walk::kept},
        // the walk closes on an outline without (300, 200)
        FixtureCase{"TheWalkClosesButMissesACorner",
                    "0 200\n0 200\n100 100\n100 300\n100 300\n200 100\n200 100\n300 0\n300 200\n", "\nuneto: 98gore levo\n",
                    {{0, 200}, {100, 100}, {300, 0}, {300, 200}, {100, 300}}, Walk::missesCorner}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the README's examples ----

struct ReadmeExample {
    std::string folder;
    std::string outline;  // what made the outline, in the README's words
    std::string console;  // empty: the README gives none
};

// \n for a line break, \xHH for any byte, as the README writes them.
std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
            out += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
            i += 3;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::vector<std::string> readmeLines() {
    std::ifstream readme(std::filesystem::path(HULLVIEW_SOURCE_DIR) / "README.md");
    std::vector<std::string> lines;
    for (std::string line; std::getline(readme, line);) lines.push_back(line);
    return lines;
}

// Rows "| `examples/NAME` | outline | what it shows | `console output` |" of
// the README, the console output written with \n for line breaks.
std::vector<ReadmeExample> readmeExamples() {
    std::vector<ReadmeExample> examples;
    const std::regex row(R"(^\| `(examples/[^`]+)` \| ([^|]*[^ |]) \|.*\| (`([^`]*)`|) *\|$)");
    for (const std::string& line : readmeLines()) {
        std::smatch m;
        if (std::regex_match(line, m, row)) examples.push_back({m[1].str(), m[2].str(), unescaped(m[4].str())});
    }
    return examples;
}

TEST(ReadmeExamples, TheProgramPrintsWhatTheTableSays) {
    const std::vector<ReadmeExample> examples = readmeExamples();
    ASSERT_GE(examples.size(), 5u) << "the README's table of examples was not found";
    const std::filesystem::path root(HULLVIEW_SOURCE_DIR);
    for (const auto& directory : std::filesystem::directory_iterator(root / "examples")) {
        const std::string folder = "examples/" + directory.path().filename().string();
        EXPECT_TRUE(std::any_of(examples.begin(), examples.end(), [&](const ReadmeExample& e) { return e.folder == folder; }))
            << folder << " is not in the README's table";
    }
    for (const ReadmeExample& example : examples) {
        ASSERT_TRUE(std::filesystem::exists(root / example.folder / "koord.txt")) << example.folder;
        if (example.console.empty()) continue;
        const TempDir dir;
        std::filesystem::copy_file(root / example.folder / "koord.txt", dir.path() / "koord.txt");
        const auto result = runProgram(dir.path());
        ASSERT_FALSE(result.timedOut) << example.folder;
        EXPECT_EQ(result.out, example.console) << example.folder;
    }
}

// What made the outline of `sorted`: the plain walk, with no repair, tells
// whether every join closed and whether its outline holds every corner.
Walk whatMadeTheOutline(const std::vector<HullVertex>& sorted) {
    std::vector<HullVertex> plain = sorted;
    const reference_walk::Outcome walk = reference_walk::run(plain);
    if (!walk.everyJoinClosed) return Walk::joinFails;
    if (!hull_checks::keepsEveryCorner(plain.data(), static_cast<int32_t>(plain.size()))) return Walk::missesCorner;
    return Walk::kept;
}

TEST(ReadmeExamples, EachIsMarkedWithWhatMadeItsOutline) {
    const std::vector<std::pair<std::string, Walk>> marks = {
        {"the walk's outline, kept", Walk::kept},
        {"replaced by the exact hull: a join failed", Walk::joinFails},
        {"replaced by the exact hull: the final check", Walk::missesCorner},
    };
    const std::vector<ReadmeExample> examples = readmeExamples();
    ASSERT_GE(examples.size(), 5u) << "the README's table of examples was not found";
    for (const ReadmeExample& example : examples) {
        const auto mark = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == example.outline; });
        ASSERT_NE(mark, marks.end()) << example.folder << ": unknown mark \"" << example.outline << "\"";
        const std::vector<HullVertex> sorted = sortedRecords(std::filesystem::path(HULLVIEW_SOURCE_DIR) / example.folder);
        EXPECT_EQ(whatMadeTheOutline(sorted), mark->second) << example.folder << " is not \"" << example.outline << "\"";
    }
}

// The first frame, as the viewer frames it: the bounds start inverted, at
// minimum (1024, 700) and maximum (0, 0), and take in every point and the
// axes' ends; the scene plane then lies viewDistance away under a 60 degree
// vertical field of view in the 1024 x 700 window.
struct FirstFrame {
    double viewDistance;
    double width;
    double height;
};

FirstFrame firstFrameOf(const std::vector<HullVertex>& v) {
    float minX = 1024, minY = 700, maxX = 0, maxY = 0;
    auto widen = [&](float x, float y) {
        minX = std::min(minX, x), minY = std::min(minY, y), maxX = std::max(maxX, x), maxY = std::max(maxY, y);
    };
    for (const HullVertex& p : v) widen(p.x, p.y);
    widen(120, 0);
    widen(0, 120);
    const double w = double(maxX) + std::fabs(minX), h = double(maxY) + std::fabs(minY);
    const double distance = 5 * w > h ? w : h;
    const double height = 2 * distance * std::tan(std::numbers::pi / 6);
    return {distance, height * 1024 / 700, height};
}

// Whether the segments ab and cd have a point in common.
bool touch(std::pair<double, double> a, std::pair<double, double> b, std::pair<double, double> c,
           std::pair<double, double> d) {
    auto cross = [](auto o, auto p, auto q) {
        const double value = (p.first - o.first) * (q.second - o.second) - (p.second - o.second) * (q.first - o.first);
        return (value > 0) - (value < 0);
    };
    auto within = [](auto o, auto p, auto q) {  // q on the line through o and p: is it between them?
        return std::min(o.first, p.first) <= q.first && q.first <= std::max(o.first, p.first) &&
               std::min(o.second, p.second) <= q.second && q.second <= std::max(o.second, p.second);
    };
    const int abc = cross(a, b, c), abd = cross(a, b, d), cda = cross(c, d, a), cdb = cross(c, d, b);
    if (abc * abd < 0 && cda * cdb < 0) return true;
    return (abc == 0 && within(a, b, c)) || (abd == 0 && within(a, b, d)) || (cda == 0 && within(c, d, a)) ||
           (cdb == 0 && within(c, d, b));
}

TEST(ReadmeExamples, EachHullIsLargeInTheFirstFrameAndOffTheAxes) {
    // Its coarse tolerances at this size are what it shows: it is seen zoomed in.
    const std::string tooSmallOnPurpose = "examples/unit-square-join-fails";
    const std::vector<ReadmeExample> examples = readmeExamples();
    ASSERT_GE(examples.size(), 5u) << "the README's table of examples was not found";
    for (const ReadmeExample& example : examples) {
        if (example.folder == tooSmallOnPurpose) continue;
        std::vector<HullVertex> v = sortedRecords(std::filesystem::path(HULLVIEW_SOURCE_DIR) / example.folder);
        const FirstFrame frame = firstFrameOf(v);
        EXPECT_LT(frame.viewDistance, 900) << example.folder;

        buildHull(v.data(), 0, static_cast<int32_t>(v.size()) - 1);
        const Outline outline = positionsOf(v);
        ASSERT_FALSE(outline.empty()) << example.folder;
        const auto [left, right] = std::minmax_element(outline.begin(), outline.end());
        const auto [bottom, top] = std::minmax_element(outline.begin(), outline.end(),
                                                       [](auto p, auto q) { return p.second < q.second; });
        EXPECT_TRUE(3 * (right->first - left->first) >= frame.width || 3 * (top->second - bottom->second) >= frame.height)
            << example.folder << ": the hull is " << right->first - left->first << " x " << top->second - bottom->second
            << " in a first frame of " << frame.width << " x " << frame.height;

        const std::pair<double, double> origin{0, 0}, xEnd{120, 0}, yEnd{0, 120};
        for (size_t k = 0; k < outline.size(); ++k) {
            const std::pair<double, double> a = outline[k], b = outline[(k + 1) % outline.size()];
            EXPECT_FALSE(touch(a, b, origin, xEnd) || touch(a, b, origin, yEnd))
                << example.folder << ": the edge from (" << a.first << ", " << a.second << ") to (" << b.first << ", "
                << b.second << ") meets an axis";
        }
    }
}

// ---- the README's list of inputs that read fewer points than meant ----

struct ShortRead {
    std::string koord;
    std::string console;
};

// Rows "| cause | `koord.txt` | `console output` | remedy |" under the heading
// "When fewer points are read than expected", up to the next heading.
std::vector<ShortRead> readmeShortReads() {
    std::vector<ShortRead> cases;
    const std::regex row(R"(^\| [^|]+ \| `([^`]*)` \| `([^`]*)` \|( [^|]* \|)?$)");
    bool inSection = false;
    for (const std::string& line : readmeLines()) {
        if (line.starts_with("#")) inSection = line.find("When fewer points are read than expected") != std::string::npos;
        std::smatch m;
        if (inSection && std::regex_match(line, m, row)) cases.push_back({unescaped(m[1].str()), unescaped(m[2].str())});
    }
    return cases;
}

TEST(ReadmeShortReads, TheProgramPrintsWhatTheListSays) {
    const std::vector<ShortRead> cases = readmeShortReads();
    ASSERT_GE(cases.size(), 4u) << "the README's list of short reads was not found";
    for (const ShortRead& c : cases) {
        const TempDir dir;
        EXPECT_EQ(c.koord.find('\\'), std::string::npos) << "an escape the test does not know: " << c.koord;
        dir.write("koord.txt", c.koord);
        const auto result = runProgram(dir.path());
        ASSERT_FALSE(result.timedOut) << c.koord;
        EXPECT_EQ(result.out, c.console) << c.koord;
    }
}

}  // namespace
