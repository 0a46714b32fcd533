// hullview-points, run as a program: its streams, its shapes, its usage.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "driver/program.h"
#include "support/command_runner.h"
#include "support/memory_sweep.h"
#include "support/program_runner.h"

namespace {

using testing_support::CommandResult;
using testing_support::runCommand;
using testing_support::TempDir;

// Runs the hullview-points binary as a child process and checks its exit status, standard output
// and standard error. The shape tests go through generate, which insists on status 0 and an empty
// error stream before parsePoints turns the text into floats; the stream and usage tests look at
// the raw CommandResult. Seeds are fixed, given or left at the default, so checks on random points
// repeat exactly. A shape added to shapeNames is picked up by the per-shape, box, help and manual
// tests, while pinned outputs and extents are listed by hand.
const std::vector<std::string> shapeNames{"uniform", "disc", "circle", "cluster",
                                          "grid", "line", "near-line", "unit-square"};

// An empty outPath has standard output collected in the result; with a path such as /dev/full,
// result.out stays empty and only status and err tell what happened.
CommandResult runPoints(const std::vector<std::string>& args, const std::filesystem::path& outPath = {}) {
    return runCommand(HULLVIEW_POINTS_BINARY, args, std::filesystem::current_path(), outPath);
}

struct Pt {
    float x;
    float y;
};

// The points of one output, each line exactly "x y\n"; fails the test on
// any other line.
std::vector<Pt> parsePoints(const std::string& text) {
    // from_chars skips no leading white space and takes no locale, so a doubled space or a decimal
    // comma fails here, where stream extraction could let it pass.
    std::vector<Pt> points;
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p < end) {
        Pt pt{};
        const auto x = std::from_chars(p, end, pt.x);
        // The comparison with end comes before the dereference, since a number may run to the very
        // end of the text. EXPECT is used because ASSERT needs a function returning void.
        EXPECT_TRUE(x.ec == std::errc{} && x.ptr < end && *x.ptr == ' ') << "at line " << points.size() + 1;
        const auto y = std::from_chars(x.ptr + 1, end, pt.y);
        // A last line without its newline leaves y.ptr at end and fails, so the closing newline is
        // part of the format.
        EXPECT_TRUE(y.ec == std::errc{} && y.ptr < end && *y.ptr == '\n') << "at line " << points.size() + 1;
        // HasFailure covers the whole current test, so an expectation that failed before this
        // call, such as the status in generate, also ends the parsing at the first line.
        if (::testing::Test::HasFailure()) return points;
        points.push_back(pt);
        p = y.ptr + 1;
    }
    return points;
}

std::vector<Pt> generate(const std::vector<std::string>& args) {
    const CommandResult run = runPoints(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    return parsePoints(run.out);
}

// GoogleTest allows only letters, digits and underscores in parameter names. The signs get letters
// of their own so that scales stay distinct: "1e-30" becomes "1em30" and "0.37" becomes "0_37".
std::string scaleName(const std::string& scale) {
    std::string name = scale;
    std::replace(name.begin(), name.end(), '.', '_');
    std::replace(name.begin(), name.end(), '-', 'm');
    std::replace(name.begin(), name.end(), '+', 'p');
    return name;
}

// Hyphens are not allowed in test names either: "near-line" becomes "nearline". Two shapes that
// differed only by a hyphen would collide, and GoogleTest rejects duplicate names.
std::string shapeName(const std::string& shape) {
    std::string name = shape;
    name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
    return name;
}

// ---- the stream itself ----

struct PinnedCase {
    const char* name;
    std::vector<std::string> args;
    const char* expected;
    // GoogleTest finds PrintTo by argument-dependent lookup and shows the name instead of dumping
    // the bytes of the struct.
    friend void PrintTo(const PinnedCase& c, std::ostream* os) { *os << c.name; }
};

class PinnedOutput : public ::testing::TestWithParam<PinnedCase> {};

// Any change to the draws, the shapes or the number format shows here.
TEST_P(PinnedOutput, IsByteForByteAsBefore) {
    const CommandResult run = runPoints(GetParam().args);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Points, PinnedOutput,
    ::testing::Values(
        PinnedCase{"uniform", {"uniform", "3", "7"}, "703.50824 574.6506\n193.93143 545.9566\n213.01726 127.54658\n"},
        PinnedCase{"disc", {"disc", "2", "7"}, "378.57904 458.95285\n627.8725 398.0944\n"},
        PinnedCase{"circle", {"circle", "2", "7"}, "313.92825 516.96497\n733.99664 438.00894\n"},
        PinnedCase{"cluster", {"cluster", "2", "7"}, "451.37186 393.63477\n572.7589 377.3655\n"},
        PinnedCase{"grid", {"grid", "2", "7"}, "700 600\n150 550\n"},
        PinnedCase{"line", {"line", "2", "7"}, "728.0697 364.03485\n864.51086 432.25543\n"},
        PinnedCase{"nearline", {"near-line", "2", "7"}, "728.0697 364.04385\n282.19 141.10284\n"},
        PinnedCase{"unitsquare", {"unit-square", "2", "7"}, "0.7543853 0.9493012\n0.11741428 0.8919132\n"},
        PinnedCase{"scaledDown", {"uniform", "2", "7", "--scale", "0.001"}, "0.70350826 0.5746506\n0.19393143 0.5459566\n"},
        PinnedCase{"scaledUp", {"uniform", "2", "7", "--scale=1e30"},
                   "7.0350825e+32 5.746506e+32\n1.9393143e+32 5.459566e+32\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file that cannot be opened gives an empty string, not an error, so callers must check for that
// themselves.
std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Whole files kept beside the tests, for outputs too long to quote: a
// cluster of thousands of points at an odd scale, whose last points change
// when the logarithm behind the Gaussian draws loses its last terms.
TEST(PinnedFile, IsByteForByteTheKeptFile) {
    const struct {
        std::vector<std::string> args;
        const char* file;
    } cases[] = {
        {{"cluster", "2933", "1", "--scale", "0.0021625768823206725"},
         "cluster-2933-seed-1-scale-0.0021625768823206725.txt"},
    };
    for (const auto& c : cases) {
        const std::string kept = slurp(std::filesystem::path(HULLVIEW_POINTS_GOLDEN_DIR) / c.file);
        // Tells a missing kept file from a changed output.
        ASSERT_FALSE(kept.empty()) << c.file;
        const CommandResult run = runPoints(c.args);
        EXPECT_EQ(run.status, 0) << run.err;
        // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing thousands of
        // lines from both texts.
        EXPECT_TRUE(run.out == kept) << c.file << ": the output differs from the kept file";
    }
}

class EveryShape : public ::testing::TestWithParam<std::string> {};

// The status is asserted on the first run because two failing runs with equal empty output would
// otherwise count as reproducible.
TEST_P(EveryShape, OneSeedGivesOneFileAndAnotherSeedAnother) {
    const std::string& shape = GetParam();
    const CommandResult first = runPoints({shape, "200", "5"});
    const CommandResult again = runPoints({shape, "200", "5"});
    const CommandResult other = runPoints({shape, "200", "6"});
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
    EXPECT_EQ(runPoints({shape, "200"}).out, runPoints({shape, "200", "1"}).out) << "the default seed is 1";
}

// Round trip through the file: the program's text is saved as koord.txt, read by readVertices and,
// separately, by parsePoints, and the two results are compared record by record. Both sizes are
// asserted first, since the loop indexes both arrays with one counter.
TEST_P(EveryShape, HullviewsReaderTakesExactlyTheFloatsWritten) {
    const TempDir dir;
    const CommandResult run = runPoints({GetParam(), "1001", "3"});
    ASSERT_EQ(run.status, 0);
    dir.write("koord.txt", run.out);
    VertexArray array;
    ASSERT_EQ(readVertices((dir.path() / "koord.txt").c_str(), array), ReadResult::ok);
    const std::vector<Pt> written = parsePoints(run.out);
    ASSERT_EQ(array.vertexCount, 1001);
    ASSERT_EQ(written.size(), 1001u);
    for (int i = 0; i < array.vertexCount; ++i) {
        // bit for bit: the written decimals name exactly the float read
        EXPECT_EQ(std::bit_cast<uint32_t>(array.vertices[i].x), std::bit_cast<uint32_t>(written[i].x)) << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(array.vertices[i].y), std::bit_cast<uint32_t>(written[i].y)) << i;
    }
    // The array filled by readVertices is released with free, not delete, and that is left to the
    // caller.
    std::free(array.vertices);
}

INSTANTIATE_TEST_SUITE_P(Points, EveryShape, ::testing::ValuesIn(shapeNames),
                         [](const auto& info) { return shapeName(info.param); });

// At scale 1e-30 the coordinates lie between 1e-28 and 9e-28, so the exponent form is tested too.
// Each token is parsed to a float and written again by to_chars, which without a precision gives
// the shortest text that reads back as the same float; any spare digit makes the two differ.
TEST(PointsFormat, EachNumberIsTheShortestThatReadsBackAsItsFloat) {
    const CommandResult run = runPoints({"uniform", "500", "9", "--scale", "1e-30"});
    std::istringstream lines(run.out);
    std::string token;
    int checked = 0;
    while (lines >> token) {
        float value = 0;
        std::from_chars(token.data(), token.data() + token.size(), value);
        char shortest[32];
        const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
        EXPECT_EQ(token, std::string(shortest, end));
        ++checked;
    }
    // 500 points of two numbers each; without this count an empty output would pass.
    EXPECT_EQ(checked, 1000);
}

TEST(PointsFormat, TheRealProgramCountsEveryPoint) {
    const TempDir dir;
    dir.write("koord.txt", runPoints({"near-line", "1000"}).out);
    const auto run = testing_support::runProgram(dir.path());
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
    // same idiom checks the message prefixes further down.
    EXPECT_EQ(run.out.rfind("\nuneto: 1000", 0), 0u) << run.out.substr(0, 40);
}

// ---- where the points fall ----

struct BoxCase {
    std::string shape;
    std::string scale;
    friend void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.shape << " at " << c.scale; }
};

class ShapeBox : public ::testing::TestWithParam<BoxCase> {};

// At scale 0.37 the box runs from 37 to 333 in x and from 37 to 222 in y. The bounds are
// inclusive, because a point may round onto a corner value; comparing with unrounded doubles could
// reject such a point. unit-square is given --scale as well, which checks that the option leaves
// it alone.
TEST_P(ShapeBox, EveryPointIsInTheScaledBoxOrTheUnitSquare) {
    const auto& [shape, scaleText] = GetParam();
    const double scale = std::strtod(scaleText.c_str(), nullptr);
    const bool unit = shape == "unit-square";
    // the corners as the points get them: scaled in double, rounded to float
    const float minX = unit ? 0.0f : static_cast<float>(100 * scale);
    const float minY = unit ? 0.0f : static_cast<float>(100 * scale);
    const float maxX = unit ? 1.0f : static_cast<float>(900 * scale);
    const float maxY = unit ? 1.0f : static_cast<float>(600 * scale);
    const std::vector<Pt> points = generate({shape, "3000", "11", "--scale", scaleText});
    // Without this, an output cut short would leave the loop with fewer points to check and still
    // pass.
    ASSERT_EQ(points.size(), 3000u);
    for (const Pt& p : points) {
        ASSERT_TRUE(p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY) << p.x << " " << p.y;
    }
}

// Pairs each shape with four scales, 32 cases for the eight shapes. 1e-30 and 1e30 are the
// smallest and largest scales the program accepts.
std::vector<BoxCase> boxCases() {
    std::vector<BoxCase> cases;
    for (const std::string& shape : shapeNames) {
        for (const char* scale : {"1", "0.37", "1e-30", "1e30"}) cases.push_back({shape, scale});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Points, ShapeBox, ::testing::ValuesIn(boxCases()), [](const auto& info) {
    return shapeName(info.param.shape) + "_at_" + scaleName(info.param.scale);
});

// cluster has no row: its extent depends on rare outlying draws, so ClusterHasItsMeanAndDeviation
// checks it by its statistics instead.
struct ExtentCase {
    const char* shape;
    float minX, maxX, minY, maxY;  // the extent the shape fills at scale 1
    friend void PrintTo(const ExtentCase& c, std::ostream* os) { *os << c.shape; }
};

class ShapeExtent : public ::testing::TestWithParam<ExtentCase> {};

// Within the box, each shape fills its own part of it, to within 2% of its
// span at 3000 points.
TEST_P(ShapeExtent, FillsItsOwnPartOfTheBox) {
    const ExtentCase& c = GetParam();
    const std::vector<Pt> points = generate({c.shape, "3000", "4"});
    // minmax_element returns end for an empty range, and the results are dereferenced below.
    ASSERT_FALSE(points.empty());
    const auto [left, right] = std::minmax_element(points.begin(), points.end(), [](Pt a, Pt b) { return a.x < b.x; });
    const auto [low, high] = std::minmax_element(points.begin(), points.end(), [](Pt a, Pt b) { return a.y < b.y; });
    // For uniform the slack is 0.02 * 800 = 16 in x and 0.02 * 500 = 10 in y. The ShapeBox tests
    // set the outer bound; these show that the points also reach the edges.
    const float slackX = 0.02f * (c.maxX - c.minX);
    const float slackY = 0.02f * (c.maxY - c.minY);
    EXPECT_NEAR(left->x, c.minX, slackX);
    EXPECT_NEAR(right->x, c.maxX, slackX);
    EXPECT_NEAR(low->y, c.minY, slackY);
    EXPECT_NEAR(high->y, c.maxY, slackY);
}

// The extents follow from the geometry. A circle of radius 250 around (500, 350) spans 250 to 750
// and 100 to 600. On y = x/2 the bottom of the box, y = 100, is met at x = 200, and x = 900 gives
// y = 450.
INSTANTIATE_TEST_SUITE_P(Points, ShapeExtent,
                         ::testing::Values(ExtentCase{"uniform", 100, 900, 100, 600},
                                           ExtentCase{"disc", 250, 750, 100, 600},
                                           ExtentCase{"circle", 250, 750, 100, 600},
                                           ExtentCase{"grid", 100, 900, 100, 600},
                                           ExtentCase{"line", 200, 900, 100, 450},
                                           ExtentCase{"near-line", 200, 900, 100, 450},
                                           ExtentCase{"unit-square", 0, 1, 0, 1}),
                         [](const auto& info) { return shapeName(info.param.shape); });

// (500, 350) is the middle of the unscaled box, so this holds only for points generated at scale
// 1.
double distanceFromCentre(Pt p) {
    return std::hypot(double(p.x) - 500, double(p.y) - 350);
}

TEST(PointsShape, CirclePointsAreOnTheCircleAndDiscPointsInIt) {
    // Floats between 512 and 1024 are about 6e-5 apart, so 1e-3 leaves ample room for the rounding
    // of both coordinates.
    for (const Pt& p : generate({"circle", "2000", "8"})) EXPECT_NEAR(distanceFromCentre(p), 250, 1e-3);
    for (const Pt& p : generate({"disc", "2000", "8"})) EXPECT_LE(distanceFromCentre(p), 250 + 1e-3);
}

// The limits are several standard errors wide. With 20000 points the mean has an error of 50 /
// sqrt(20000), about 0.35, and the deviation about 0.25, both against 1.5; the correlation has
// about 0.007 against 0.05.
TEST(PointsShape, ClusterHasItsMeanAndDeviation) {
    const std::vector<Pt> points = generate({"cluster", "20000", "12"});
    ASSERT_EQ(points.size(), 20000u);
    double sumX = 0, sumY = 0, sumXX = 0, sumYY = 0, sumXY = 0;
    for (const Pt& p : points) {
        const double x = p.x - 500.0, y = p.y - 350.0;
        sumX += x, sumY += y, sumXX += x * x, sumYY += y * y, sumXY += x * y;
    }
    const double n = static_cast<double>(points.size());
    EXPECT_NEAR(sumX / n, 0, 1.5);
    EXPECT_NEAR(sumY / n, 0, 1.5);
    // The deviation is taken about the intended centre, not the sample mean, so a shifted cluster
    // would raise it too.
    EXPECT_NEAR(std::sqrt(sumXX / n), 50, 1.5);
    EXPECT_NEAR(std::sqrt(sumYY / n), 50, 1.5);
    // Dividing the covariance by 50 * 50 = 2500 turns it into a correlation.
    EXPECT_NEAR(sumXY / n / 2500, 0, 0.05) << "x and y independent";
}

// Exact equality is fair here: halving a float only lowers its exponent, and even at scale 1e-30
// the values stay far above the smallest normal float.
TEST(PointsShape, LineIsExactlyCollinearAtEveryScale) {
    for (const char* scale : {"1", "0.37", "1e-30", "1e30"}) {
        for (const Pt& p : generate({"line", "2000", "2", "--scale", scale})) {
            ASSERT_EQ(p.y, p.x * 0.5f) << "at scale " << scale;  // on y = x/2, exactly
        }
    }
}

TEST(PointsShape, NearLineIsOffTheLineByUpToAHundredth) {
    const std::vector<Pt> points = generate({"near-line", "2000", "2"});
    ASSERT_EQ(points.size(), 2000u);
    double largestOffset = 0;
    int onTheLine = 0;
    for (const Pt& p : points) {
        const double offset = std::abs(double(p.y) - double(p.x) / 2);
        largestOffset = std::max(largestOffset, offset);
        onTheLine += p.y == p.x * 0.5f;
    }
    EXPECT_LE(largestOffset, 0.01 + 3e-5);  // the offset, and y's rounding to float
    // The upper bound alone would pass for points lying on the line; this asks that some offset
    // comes close to the full hundredth.
    EXPECT_GT(largestOffset, 0.009);
    // Rounding can put a few points back on the line, so under 1% of the 2000 is allowed instead
    // of none.
    EXPECT_LT(onTheLine, 20);
}

// The box holds 17 by 11 = 187 nodes, more than the 150 points, so the count alone does not force
// a repeat. Finding one shows that nodes may be drawn more than once.
TEST(PointsShape, GridHasIntegerNodesFiftyApartWithRepeats) {
    const std::vector<Pt> points = generate({"grid", "150", "3"});
    ASSERT_EQ(points.size(), 150u);
    std::set<std::pair<float, float>> distinct;
    for (const Pt& p : points) {
        EXPECT_EQ(std::fmod(p.x - 100, 50.0f), 0.0f) << p.x;
        EXPECT_EQ(std::fmod(p.y - 100, 50.0f), 0.0f) << p.y;
        distinct.insert({p.x, p.y});
    }
    EXPECT_LT(distinct.size(), points.size());
}

// ---- the command line ----

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    friend void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }
};

class BadUsage : public ::testing::TestWithParam<UsageCase> {};

// Status 2 marks a refused command line, as against 1 for a failure while running. A single
// newline that is also the last character means exactly one complete line.
TEST_P(BadUsage, ExitsTwoWithOneLineOnStandardError) {
    const CommandResult run = runPoints(GetParam().args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("hullview-points: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(run.err.back(), '\n');
}

// The numeric cases sit just past a limit or would wrap into a valid value. 1073741825 is 2^30 +
// 1; 18446744073709551617 is 2^64 + 1, which would wrap to a count of 1; and 18446744073709551616
// would wrap to seed 0, which is accepted.
INSTANTIATE_TEST_SUITE_P(
    Points, BadUsage,
    ::testing::Values(UsageCase{"NoArguments", {}}, UsageCase{"NoCount", {"uniform"}},
                      UsageCase{"UnknownShape", {"square", "10"}}, UsageCase{"ShapeInOtherCase", {"Uniform", "10"}},
                      UsageCase{"CountZero", {"uniform", "0"}}, UsageCase{"CountNegative", {"uniform", "-3"}},
                      UsageCase{"CountWithSign", {"uniform", "+3"}}, UsageCase{"CountFraction", {"uniform", "2.5"}},
                      UsageCase{"CountWord", {"uniform", "ten"}}, UsageCase{"CountEmpty", {"uniform", ""}},
                      UsageCase{"CountJustAboveTwoToThe30", {"uniform", "1073741825"}},
                      UsageCase{"CountPast64Bits", {"uniform", "18446744073709551617"}},
                      UsageCase{"SeedWord", {"uniform", "10", "abc"}}, UsageCase{"SeedNegative", {"uniform", "10", "-1"}},
                      UsageCase{"SeedPast64Bits", {"uniform", "10", "18446744073709551616"}},
                      UsageCase{"ScaleZero", {"uniform", "10", "--scale", "0"}},
                      UsageCase{"ScaleNegative", {"uniform", "10", "--scale", "-2"}},
                      UsageCase{"ScaleWord", {"uniform", "10", "--scale", "big"}},
                      UsageCase{"ScaleTrailing", {"uniform", "10", "--scale", "2x"}},
                      UsageCase{"ScaleNaN", {"uniform", "10", "--scale=nan"}},
                      UsageCase{"ScaleInfinite", {"uniform", "10", "--scale", "inf"}},
                      UsageCase{"ScaleJustAboveLargest", {"uniform", "10", "--scale", "1.0000001e30"}},
                      UsageCase{"ScaleJustBelowSmallest", {"uniform", "10", "--scale", "0.9999999e-30"}},
                      UsageCase{"ScaleWithoutValue", {"uniform", "10", "--scale"}},
                      UsageCase{"UnknownOption", {"uniform", "10", "--seed", "3"}},
                      UsageCase{"TooManyArguments", {"uniform", "10", "1", "2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PointsUsage, AcceptsTheLimitsThemselves) {
    // the largest count would fill 20 GB: against a full device it gets as
    // far as the first write, which shows it was taken
    const CommandResult largest = runPoints({"uniform", "1073741824"}, "/dev/full");
    // Status 1 is a failed write; a refused count would have given 2.
    EXPECT_EQ(largest.status, 1) << largest.err;
    // The first list names its type so that the type of the whole range can be deduced and the
    // others can be plain braces. The seeds are 0 and 2^64 - 1, the ends of the unsigned 64-bit
    // range.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"uniform", "1", "0"}, {"uniform", "1", "18446744073709551615"},
          {"uniform", "1", "--scale", "1e30"}, {"uniform", "1", "--scale", "1e-30"}}) {
        const CommandResult run = runPoints(args);
        EXPECT_EQ(run.status, 0) << run.err;
    }
}

// Writes to /dev/full fail with ENOSPC. The system's text for it can be compared literally because
// runCommand sets LC_ALL to C.UTF-8.
TEST(PointsUsage, AWriteErrorExitsOneWithOneLine) {
    const CommandResult run = runPoints({"disc", "100000"}, "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("hullview-points: cannot write the points: ", 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1);
    EXPECT_EQ(run.err, "hullview-points: cannot write the points: No space left on device\n");
}

TEST(PointsUsage, AFailedWriteOfTheUsageExitsOneWithTheReason) {
    for (const char* help : {"--help", "-h"}) {
        const CommandResult run = runPoints({help}, "/dev/full");
        EXPECT_EQ(run.status, 1) << help;
        EXPECT_EQ(run.err, "hullview-points: cannot write the usage: No space left on device\n") << help;
    }
}

// Memory that runs out anywhere, from the C++ runtime's start-up on, while
// writing points or the usage: one line and status 1, never an abort, and
// no partial output. Not under AddressSanitizer, which reserves far more
// address space than these limits.
TEST(PointsUsage, RunningOutOfMemoryExitsOneWithOneLine) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the limits allow";
#endif
    for (const std::vector<std::string>& args : {std::vector<std::string>{"circle", "3"}, {"--help"}}) {
        // The sweep chooses the limits and this callback runs the program under each one it is
        // given. The empty outPath matters: output is then collected, so the check for no partial
        // output below has something to look at.
        const auto runs = testing_support::runsShortOfMemory([&](long kib) {
            return runCommand(HULLVIEW_POINTS_BINARY, args, std::filesystem::current_path(), {}, kib);
        });
        ASSERT_FALSE(runs.empty()) << args[0] << ": never ran out of memory, or never ran";
        for (const auto& [kib, run] : runs) {
            EXPECT_EQ(run.status, 1) << args[0] << " under " << kib << " KiB: " << run.err;
            EXPECT_EQ(run.err, "hullview-points: out of memory\n") << args[0] << " under " << kib << " KiB";
            EXPECT_EQ(run.out, "") << args[0] << " under " << kib << " KiB";
        }
    }
}

TEST(PointsUsage, HelpListsEveryShapeAndExitsZero) {
    // The last case shows that --help wins over an unknown shape, which alone would exit with 2.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"-h"}, {"nonsense", "--help"}}) {
        const CommandResult run = runPoints(args);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("usage: hullview-points SHAPE COUNT [SEED] [--scale S] [--lang sr|en]\n", 0), 0u);
        for (const std::string& shape : shapeNames) {
            // The line start and indent before the name keep "line" from being found inside
            // "near-line", and the space after it demands the whole name.
            EXPECT_NE(run.out.find("\n  " + shape + " "), std::string::npos) << shape;
        }
        EXPECT_NE(run.out.find("unit-square  uniform in [0, 1] x [0, 1]; --scale does not apply to it\n"),
                  std::string::npos);
    }
}

// -l makes man read the given file instead of searching for a page, and --warnings sends
// formatting complaints to standard error, so an empty err means there were none. The names are
// sought at the seven-column indent of the page's body text.
TEST(PointsManual, ManReadsItWithoutWarningsAndItNamesEveryShape) {
    const CommandResult run = runCommand("man", {"--warnings", "-l", HULLVIEW_POINTS_MANUAL});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const std::string& shape : shapeNames) {
        EXPECT_NE(run.out.find("\n       " + shape + " "), std::string::npos) << shape;
    }
}

}  // namespace
