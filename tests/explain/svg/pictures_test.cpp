// The pictures rendered by rsvg-convert, their pixels read where the
// picture's own frame puts the tangent ends and the cut-off records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "driver/program.h"
#include "explain/account/census.h"
#include "explain/svg/picture_book.h"
#include "explain/drawing/marks.h"
#include "explain/svg/svg.h"
#include "explain_checks.h"
#include "hull/build.h"
#include "hull/sort.h"
#include "support/command_runner.h"
#include "support/png_image.h"
#include "support/program_runner.h"

namespace {

using testing_support::nearColor;
using testing_support::RgbImage;
namespace fs = std::filesystem;

RgbImage rendered(const fs::path& svg) {
    const fs::path png = fs::path(svg).replace_extension(".png");
    const auto run = testing_support::runCommand("rsvg-convert", {svg.string(), "-o", png.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return testing_support::readPng(png);
}

// The pixel at the centre of record i, as the frame places it.
unsigned pixelAt(const RgbImage& image, const Frame& frame, const HullVertex& p) {
    return image.pixel(static_cast<int>(frame.px(p.x)), static_cast<int>(frame.py(p.y)));
}

::testing::AssertionResult framed(const RgbImage& image) {
    if (image.width != int(pictureWidth) || image.height != int(pictureHeight))
        return ::testing::AssertionFailure() << "size " << image.width << " x " << image.height;
    for (const auto& [x, y] : {std::pair{3, 180}, std::pair{476, 180}, std::pair{240, 3}, std::pair{240, 356}})
        if (!nearColor(image.pixel(x, y), colors::frame, 8))
            return ::testing::AssertionFailure() << "no frame at " << x << ", " << y;
    if (!nearColor(image.pixel(12, 12), colors::background, 8))
        return ::testing::AssertionFailure() << "no background inside the frame";
    return ::testing::AssertionSuccess();
}

// A corner of the hull as the outline's picture marks it: an open dot, the
// background at its centre (the record under it hidden) and the hull's
// colour on its ring, above it.
::testing::AssertionResult hullCorner(const RgbImage& image, const Frame& frame, const HullVertex& p) {
    const int x = static_cast<int>(frame.px(p.x)), y = static_cast<int>(frame.py(p.y));
    const int ring = static_cast<int>(frame.py(p.y) - marks::hullCornerRadius);
    if (!nearColor(image.pixel(x, y), colors::background, 30))
        return ::testing::AssertionFailure() << "centre " << testing_support::colorText(image.pixel(x, y));
    if (!nearColor(image.pixel(x, ring), colors::hull, 60))
        return ::testing::AssertionFailure() << "ring " << testing_support::colorText(image.pixel(x, ring));
    return ::testing::AssertionSuccess();
}

// What a rendered join's picture must show at its records.
void expectMarks(const RgbImage& image, const Frame& frame, const std::vector<HullVertex>& v,
                 const std::vector<int32_t>& ends, const std::vector<int32_t>& cutOff, const std::string& where) {
    EXPECT_TRUE(framed(image)) << where;
    for (const int32_t i : ends) {
        const unsigned seen = pixelAt(image, frame, v[i]);
        EXPECT_TRUE(nearColor(seen, colors::tangentEnd))
            << where << ": record " << i << " is " << testing_support::colorText(seen) << ", not a tangent end";
    }
    for (const int32_t i : cutOff) {
        const unsigned seen = pixelAt(image, frame, v[i]);
        EXPECT_TRUE(nearColor(seen, colors::cutOff))
            << where << ": record " << i << " is " << testing_support::colorText(seen) << ", not crossed out";
    }
}

// The worked example's join told to the pictures by hand, as the build
// tells it: the halves as their base cases link them, the moves of its
// table, the tangents, the relinking.
TEST(Pictures, TheWorkedExampleJoinFromItsTable) {
    std::vector<HullVertex> v = {{0, 1, 2, 1}, {2, 1, 0, 2}, {4, 2, 1, 0},
                                 {6, 9, 5, 4}, {7, 5, 3, 5}, {9, 2, 4, 3}};
    const testing_support::TempDir dir;
    const BuildCensus census = takeCensus(v.data(), 6);
    auto book = std::make_unique<PictureBook>(census);
    FrameRecorder frames = book->recorder();
    frames.records(v.data(), 6);
    frames.baseCase(v.data(), BaseCaseEvent{0, 2, 1, 2.0f, Turn::left});
    frames.baseCase(v.data(), BaseCaseEvent{3, 5, 1, 5.0f, Turn::left});
    frames.joinBegins(v.data(), 0, 2, 5, 0);
    frames.text("join 0..5\n");
    using enum TangentEnd;
    const struct {
        TangentEnd end;
        int32_t from, to;
    } steps[] = {{upperLeft, 0, 2}, {lowerLeft, 0, 1}, {upperRight, 5, 4}, {lowerRight, 5, 5}, {upperLeft, 2, 1},
                 {upperRight, 4, 3}, {upperLeft, 1, 0}, {upperRight, 3, 3}, {upperLeft, 0, 0}, {lowerLeft, 1, 1}};
    for (const auto& s : steps) frames.step(v.data(), StepEvent{s.end, 0, s.from, s.to, 1, StepRule::stay, StepAction::stay});
    frames.tangentsFound(v.data(), Tangents{0, 3, 1, 5});
    v[0].prev = 3, v[3].next = 0, v[1].next = 5, v[5].prev = 1;
    const int32_t cutOff[] = {2, 4};
    frames.relinked(v.data(), Tangents{0, 3, 1, 5}, cutOff);
    frames.joinEnds(v.data(), 0, 5);
    frames.finalCheck(v.data(), 0, 5, true);
    frames.buildEnds(v.data(), 0, 5);
    frames.text("outline\n");
    book->draw(v.data(), frames.finish(), "six points");
    fs::create_directory(dir.path() / "pictures");
    for (const PictureBook::File& file : book->files()) dir.write("pictures/" + file.name, file.content);

    const RgbImage join = rendered(dir.path() / "pictures" / PictureBook::joinFileName(1));
    expectMarks(join, Frame(boxOf(v.data(), 0, 5), svgCanvas), v, {0, 3, 1, 5}, {2, 4}, "join 0..5");
    // worked out by hand: the box (0, 1)-(9, 9) at 34 pixels a unit (its
    // height fills the 272 between the margins), centred on (4.5, 5), y up
    EXPECT_TRUE(nearColor(join.pixel(87, 316), colors::tangentEnd)) << "record 0 (0, 1)";
    EXPECT_TRUE(nearColor(join.pixel(291, 44), colors::tangentEnd)) << "record 3 (6, 9)";
    const RgbImage outline = rendered(dir.path() / "pictures" / PictureBook::outlineFileName);
    EXPECT_TRUE(framed(outline));
    const Frame frame = outlineFrame(v.data(), 6);
    for (const int32_t i : {0, 1, 5, 3}) EXPECT_TRUE(hullCorner(outline, frame, v[i])) << i;
    for (const int32_t i : {2, 4}) EXPECT_TRUE(nearColor(pixelAt(outline, frame, v[i]), colors::record, 40)) << i;
}

// ---- the pictures of the real tool ----

const fs::path examplesDir = fs::path(HULLVIEW_SOURCE_DIR) / "examples";

std::string slurpFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<HullVertex> sortedRecords(const fs::path& koord) {
    VertexArray array;
    EXPECT_EQ(readVertices(koord.c_str(), array), ReadResult::ok);
    sortVertices(array.vertices, array.vertexCount);
    std::vector<HullVertex> v(array.vertices, array.vertices + array.vertexCount);
    std::free(array.vertices);
    return v;
}

// Runs the tool with --svg on an example; the account and the folder.
std::string explainWithPictures(const std::string& example, const fs::path& dir) {
    const auto run = testing_support::runCommand(HULLVIEW_EXPLAIN_BINARY,
                                                 {(examplesDir / example / "koord.txt").string(), "--svg", dir.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

class ExamplePictures : public ::testing::TestWithParam<const char*> {};

// Each join's picture shows its tangent ends (of a failed join, the exact
// hull's corners) and crosses out the records it cut off, where the join's
// frame puts them; the outline's picture marks the outline's records.
TEST_P(ExamplePictures, MarksWhereTheFramePutsThem) {
    const std::string example = GetParam();
    const testing_support::TempDir dir;
    const std::string account = explainWithPictures(example, dir.path());
    const std::vector<HullVertex> v = sortedRecords(examplesDir / example / "koord.txt");
    const auto joins = explain_checks::reportedJoins(account);
    ASSERT_FALSE(joins.empty());
    std::set<int32_t> off;  // cut off by the joins so far
    int failed = 0;
    for (size_t k = 0; k < joins.size(); ++k) {
        const auto& join = joins[k];
        std::vector<int32_t> cut = join.cutOff;
        if (join.failed) {
            ++failed;
            cut.clear();
            for (int32_t i = join.lo; i <= join.hi; ++i)
                if (!off.count(i) && std::find(join.exactHull.begin(), join.exactHull.end(), i) == join.exactHull.end())
                    cut.push_back(i);
        }
        off.insert(cut.begin(), cut.end());
        const std::string file = PictureBook::joinFileName(static_cast<int32_t>(k + 1));
        const RgbImage image = rendered(dir.path() / file);
        expectMarks(image, Frame(boxOf(v.data(), join.lo, join.hi), svgCanvas), v, join.failed ? join.exactHull : join.tangentEnds,
                    cut, example + " " + file);
    }
    EXPECT_GT(failed, 0) << "a failed join's picture is among them";

    const RgbImage outline = rendered(dir.path() / PictureBook::outlineFileName);
    EXPECT_TRUE(framed(outline));
    const Frame frame = outlineFrame(v.data(), static_cast<int32_t>(v.size()));
    for (const int32_t i : explain_checks::reportedOutline(account))
        EXPECT_TRUE(hullCorner(outline, frame, v[i])) << "outline record " << i;
}

INSTANTIATE_TEST_SUITE_P(Explain, ExamplePictures, ::testing::Values("unit-square-join-fails", "four-collinear"),
                         [](const auto& info) {
                             std::string name = info.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

TEST(ExamplePictures, TheWorkedJoin) {
    const testing_support::TempDir dir;
    const std::string account = explainWithPictures("worked-join", dir.path());
    const std::vector<HullVertex> v = sortedRecords(examplesDir / "worked-join" / "koord.txt");
    const RgbImage image = rendered(dir.path() / PictureBook::joinFileName(1));
    const Frame frame(boxOf(v.data(), 0, 5), svgCanvas);
    expectMarks(image, frame, v, {0, 3, 1, 5}, {2, 4}, "worked-join");
    // the upper-right end's two moves, 5 to 4 and 4 to 3, as arrows in the
    // upper walk's colour; the lower-right end never moved, so nothing is
    // drawn along 5 to 4 in the lower walk's colour
    for (const auto& [from, to] : {std::pair{5, 4}, std::pair{4, 3}}) {
        const int x = static_cast<int>((frame.px(v[from].x) + frame.px(v[to].x)) / 2);
        const int y = static_cast<int>((frame.py(v[from].y) + frame.py(v[to].y)) / 2);
        EXPECT_TRUE(nearColor(image.pixel(x, y), colors::upperWalk, 40))
            << from << " to " << to << ": " << testing_support::colorText(image.pixel(x, y));
    }
    EXPECT_FALSE(fs::exists(dir.path() / PictureBook::joinFileName(2)));
}

// The outline's picture of a build whose walk missed a corner: the hull
// bold along every edge, each corner an open dot, and the missed corner,
// record 2, ringed, no other record. The ring is sampled above the record,
// where the hull's edges (to 0 and to 7, both below-left and below-right of
// it) do not pass.
TEST(ExamplePictures, TheOutlineRingsTheCornerTheWalkMissed) {
    const testing_support::TempDir dir;
    const std::string account = explainWithPictures("walk-misses-a-corner", dir.path());
    const std::vector<HullVertex> v = sortedRecords(examplesDir / "walk-misses-a-corner" / "koord.txt");
    const RgbImage outline = rendered(dir.path() / PictureBook::outlineFileName);
    const Frame frame = outlineFrame(v.data(), static_cast<int32_t>(v.size()));
    const std::vector<int32_t> corners = explain_checks::reportedOutline(account);
    ASSERT_EQ(corners, (std::vector<int32_t>{0, 2, 7, 8, 4}));
    for (size_t k = 0; k < corners.size(); ++k) {
        const HullVertex& a = v[corners[k]];
        const HullVertex& b = v[corners[(k + 1) % corners.size()]];
        EXPECT_TRUE(hullCorner(outline, frame, a)) << corners[k];
        const int x = static_cast<int>((frame.px(a.x) + frame.px(b.x)) / 2);
        const int y = static_cast<int>((frame.py(a.y) + frame.py(b.y)) / 2);
        EXPECT_TRUE(nearColor(outline.pixel(x, y), colors::hull, 40))
            << "the edge " << corners[k] << "-" << corners[(k + 1) % corners.size()] << ": " << testing_support::colorText(outline.pixel(x, y));
    }
    for (int32_t i = 0; i < static_cast<int32_t>(v.size()); ++i) {
        const unsigned above = outline.pixel(static_cast<int>(frame.px(v[i].x)),
                                             static_cast<int>(frame.py(v[i].y) - marks::missedRingRadius));
        EXPECT_EQ(nearColor(above, colors::missedCorner), i == 2) << "record " << i << ": " << testing_support::colorText(above);
    }
}

// Five points whose join's lower left end steps 0 -> 1 and whose upper left
// end steps back 1 -> 0 later, on the same edge: the lower walk's dashed
// arrow stays seen under the upper's solid one, along the edge's middle.
TEST(JoinPictures, AMoveOnAnotherWalksMoveStaysSeen) {
    const testing_support::TempDir dir;
    dir.write("koord.txt", "19 18\n13 15\n9 4\n13 17\n3 8\n");
    const auto run = testing_support::runCommand(
        HULLVIEW_EXPLAIN_BINARY, {(dir.path() / "koord.txt").string(), "--svg", (dir.path() / "pictures").string(), "--lang", "en"});
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_NE(run.out.find("  2. lower left 0 -> 1 "), std::string::npos) << run.out;
    ASSERT_NE(run.out.find(". upper left 1 -> 0 "), std::string::npos) << run.out;
    const std::vector<HullVertex> v = sortedRecords(dir.path() / "koord.txt");
    const RgbImage image = rendered(dir.path() / "pictures" / PictureBook::joinFileName(1));
    const Frame frame(boxOf(v.data(), 0, 4), svgCanvas);
    int upper = 0, lower = 0;
    for (int k = 30; k <= 70; ++k) {
        const double t = k / 100.0;
        const unsigned seen = image.pixel(static_cast<int>(frame.px(v[0].x + t * (v[1].x - v[0].x))),
                                          static_cast<int>(frame.py(v[0].y + t * (v[1].y - v[0].y))));
        upper += nearColor(seen, colors::upperWalk, 40);
        lower += nearColor(seen, colors::lowerWalk, 40);
    }
    EXPECT_GT(upper, 0) << "the upper walk's move";
    EXPECT_GT(lower, 0) << "the lower walk's move";
}

// A wide join, 64 records on a circle, too many to number: each of its
// records in the join's own colour, not the faint one of the records
// outside it, wherever no tangent end or cross covers it. Record lo, the
// leftmost, lies between the two left tangent ends, so neither covers it.
TEST(JoinPictures, AWideJoinDrawsEveryRecordOfItsRange) {
    const testing_support::TempDir dir;
    std::string koord;
    constexpr int count = 64;
    for (int k = 0; k < count; ++k) {
        const double angle = 2 * M_PI * (k + 0.5) / count;
        koord += explain_checks::shortest(static_cast<float>(500 + 200 * std::cos(angle))) + " " +
                 explain_checks::shortest(static_cast<float>(350 + 200 * std::sin(angle))) + "\n";
    }
    dir.write("koord.txt", koord);
    const auto run = testing_support::runCommand(HULLVIEW_EXPLAIN_BINARY, {"--svg", "pictures"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<HullVertex> v = sortedRecords(dir.path() / "koord.txt");
    const auto joins = explain_checks::reportedJoins(run.out);
    ASSERT_FALSE(joins.empty());
    const auto& top = joins.back();
    ASSERT_EQ(top.lo, 0);
    ASSERT_EQ(top.hi, count - 1);
    ASSERT_FALSE(top.failed);
    ASSERT_GT(count, labelledRecords);
    const RgbImage image = rendered(dir.path() / "pictures" / PictureBook::joinFileName(static_cast<int32_t>(joins.size())));
    const Frame frame(boxOf(v.data(), top.lo, top.hi), svgCanvas);
    expectMarks(image, frame, v, top.tangentEnds, top.cutOff, "the top join");
    std::set<int32_t> covered(top.tangentEnds.begin(), top.tangentEnds.end());
    covered.insert(top.cutOff.begin(), top.cutOff.end());
    ASSERT_EQ(covered.count(top.lo), 0u) << "record lo is a tangent end or cut off";
    for (int32_t i = top.lo; i <= top.hi; ++i) {
        if (covered.count(i)) continue;
        const unsigned seen = pixelAt(image, frame, v[i]);
        EXPECT_TRUE(nearColor(seen, colors::record))
            << "record " << i << " is " << testing_support::colorText(seen) << ", not a record of the join";
    }
}

// index.html in headless chromium, offline, at a window tall enough for all
// of it: every picture is there, whole, at its place in the fixed layout.
TEST(IndexPage, ChromiumShowsEveryPicture) {
    const testing_support::TempDir dir;
    const fs::path pictures = dir.path() / "pictures";
    explainWithPictures("unit-square-join-fails", pictures);
    // the records, four base cases, three joins, the outline
    const std::string page = slurpFile(pictures / "index.html");
    const std::regex img("<img ");
    const int count = static_cast<int>(std::distance(std::sregex_iterator(page.begin(), page.end(), img), std::sregex_iterator()));
    ASSERT_EQ(count, 9);
    const int height = index_layout::heading + count * index_layout::band;
    const fs::path shot = dir.path() / "shot.png";
    std::vector<std::string> args = {"--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                                     "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                                     "--hide-scrollbars", "--user-data-dir=" + (dir.path() / "profile").string(),
                                     "--screenshot=" + shot.string(), "--window-size=1200," + std::to_string(height),
                                     "file://" + fs::absolute(pictures / "index.html").string()};
    if (geteuid() == 0) args.insert(args.begin(), "--no-sandbox");
    const auto run = testing_support::runCommand("chromium", args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const RgbImage image = testing_support::readPng(shot);
    ASSERT_EQ(image.width, 1200);
    ASSERT_EQ(image.height, height);
    for (int k = 0; k < count; ++k) {
        const int left = index_layout::pictureLeft;
        const int top = index_layout::heading + k * index_layout::band + index_layout::pictureTop;
        // the frame's band on all four sides, from the picture's very edge, and the background inside it
        for (const auto& [x, y] : {std::pair{-1, 180}, std::pair{240, -1}})
            EXPECT_FALSE(nearColor(image.pixel(left + x, top + y), colors::frame, 8)) << "picture " << k + 1;
        for (const auto& [x, y] : {std::pair{0, 180}, std::pair{479, 180}, std::pair{240, 0}, std::pair{240, 359}})
            EXPECT_TRUE(nearColor(image.pixel(left + x, top + y), colors::frame, 8))
                << "picture " << k + 1 << " at " << x << ", " << y << ": "
                << testing_support::colorText(image.pixel(left + x, top + y));
        EXPECT_TRUE(nearColor(image.pixel(left + 12, top + 12), colors::background, 8)) << "picture " << k + 1;
    }
}

// Which ranges get pictures: those of the top depths, as many depths as fit
// in picturedRanges with all above. 228 records make 127 ranges down to
// depth 6, where 36 of the 64 hold four records and split: 72 more at depth
// 7, 199 in all, every one pictured. 229 make 201: depth 7 is left out, and
// the tool says so, on the index page and on standard error; the top join
// is pictured all the same.
TEST(IndexPage, ThePicturedRangesAtTheLimit) {
    for (const int count : {228, 229}) {
        const testing_support::TempDir dir;
        std::string koord;
        for (int i = 0; i < count; ++i) koord += std::to_string(i) + " " + std::to_string((i * 7919) % 1013) + "\n";
        dir.write("koord.txt", koord);
        const auto run = testing_support::runCommand(HULLVIEW_EXPLAIN_BINARY, {"--svg", "pictures"}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string page = slurpFile(dir.path() / "pictures" / "index.html");
        std::vector<std::string> captions;
        const std::regex caption("<h2>([^<]*)</h2>");
        for (auto it = std::sregex_iterator(page.begin(), page.end(), caption); it != std::sregex_iterator(); ++it)
            captions.push_back((*it)[1].str());
        const size_t pictured = count == 228 ? 199 : 127;
        EXPECT_EQ(captions.size(), pictured + 2) << count << " points";
        EXPECT_EQ(captions.front(), "the sorted records");
        EXPECT_EQ(captions.back(), "the outline");
        EXPECT_EQ(std::count(captions.begin(), captions.end(), "join 0.." + std::to_string(count - 1)), 1);
        const std::string notice = "Pictured: the 127 ranges of the top 7 depths of the recursion, of the build's 201 "
                                   "(at most 200 pictures); the account on standard output tells the others.";
        if (count == 228) {
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(page.find("class=\"notice\""), std::string::npos);
            EXPECT_TRUE(fs::exists(dir.path() / "pictures" / PictureBook::baseCaseFileName(100)));
        } else {
            EXPECT_EQ(run.err, "hullview-explain: pictures: " + notice + "\n");
            EXPECT_NE(page.find("<p class=\"notice\">" + notice + "</p>"), std::string::npos);
        }
    }
}

TEST(Manual, ManReadsItWithoutWarnings) {
    const auto run = testing_support::runCommand("man", {"--warnings", "-l", HULLVIEW_EXPLAIN_MANUAL});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("hullview-explain"), std::string::npos);
}

}  // namespace
