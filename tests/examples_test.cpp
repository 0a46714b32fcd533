// Small koord.txt files through the real program, with their exact console
// output, and the outline the same files give in-process. The bundled
// examples are read from the README's table, so the traces printed there
// are the program's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "hull/build.h"
#include "hull/vertex_sort.h"
#include "hull_checks.h"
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
    hull_checks::TraceCapture capture;
    buildHull(v.data(), 0, count - 1);
    const std::string trace = capture.text();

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
    std::string console;  // empty: the README gives none
};

std::string unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Rows "| `examples/NAME` | what it shows | `console output` |" of the README,
// the console output written with \n for line breaks.
std::vector<ReadmeExample> readmeExamples() {
    std::ifstream readme(std::filesystem::path(HULLVIEW_SOURCE_DIR) / "README.md");
    std::vector<ReadmeExample> examples;
    const std::regex row(R"(^\| `(examples/[^`]+)` \|.*\| (`([^`]*)`|) *\|$)");
    std::string line;
    while (std::getline(readme, line)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) examples.push_back({m[1].str(), unescaped(m[3].str())});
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

}  // namespace
