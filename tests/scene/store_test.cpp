/*
 * Checks how the scene stores what is added to it: the bounding rectangle, the order and colours
 * of records, the growth of SceneList over several blocks, and adding many points in one call. The
 * scene and its bounds are global, so tests that use them build on SceneTest, while the list tests
 * work on a list of their own. The batch test uses one addPoint call per point as its reference
 * and demands the same bits from addPoints.
 */
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "support/scene_test_support.h"
#include "support/scene_contents.h"

namespace {

// minX to maxY are the bounds expected after all the points have been added in order.
struct BoundsCase {
    const char* name;
    std::vector<Point> points;
    float minX, minY, maxX, maxY;
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

class SceneBounds : public SceneTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(SceneBounds, FollowTheRulesOfTheStartingCorners) {
    const BoundsCase& c = GetParam();
    // The minimum starts at (1024, 700) and the maximum at (0, 0). A coordinate replaces a bound
    // only when it is strictly beyond it, and z stays 0 whatever the points hold.
    for (const Point& p : c.points) addPoint(p, colorBlack);
    EXPECT_EQ(boundsMin.x, c.minX);
    EXPECT_EQ(boundsMin.y, c.minY);
    EXPECT_EQ(boundsMax.x, c.maxX);
    EXPECT_EQ(boundsMax.y, c.maxY);
    EXPECT_EQ(boundsMin.z, 0.0f);
    EXPECT_EQ(boundsMax.z, 0.0f);
}

// Every ordered comparison with NaN is false, so it can never replace a bound.
const float nan = std::numeric_limits<float>::quiet_NaN();

// In BeyondTheCornersKeepsThem both x values exceed 1024, so the minimum x stays there while the
// maximum grows to 2000; both y values are negative, so the maximum y stays 0. In the NaN case x
// keeps both starting values, while y still goes from -3 to 900.
INSTANTIATE_TEST_SUITE_P(
    Store, SceneBounds,
    ::testing::Values(
        BoundsCase{"NothingAddedLeavesMinimumAboveMaximum", {}, 1024, 700, 0, 0},
        BoundsCase{"InsideTheWindowGivesTheExactRectangle", {{10, 20}, {300, 5}, {40, 600}}, 10, 5, 300, 600},
        BoundsCase{"BeyondTheCornersKeepsThem", {{2000, -5}, {1500, -50}}, 1024, -50, 2000, 0},
        BoundsCase{"OnTheStartingMinimumCornerMovesOnlyTheMaximum", {{1024, 700}}, 1024, 700, 1024, 700},
        BoundsCase{"ZIsNeverLookedAt", {{10, 10, 50}, {20, 20, -50}}, 10, 10, 20, 20},
        BoundsCase{"NaNXNeverBecomesABoundButItsYCounts", {{nan, -3}, {nan, 900}}, 1024, -3, 0, 900}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, ColorArgumentDecidesThePointsColor) {
    // The point carries colour 5, which the colour argument must replace.
    addPoint(Point{1, 2, 0, 5}, colorRed);
    ASSERT_EQ(scenePoints.size(), 1u);
    EXPECT_EQ(contentsOf(scenePoints)[0].color, colorRed);
}

TEST_F(SceneTest, SegmentTakesItsColorWhileItsEndsKeepTheirs) {
    // The segment's own colour 8 is replaced, but the ends keep 4 and 6. The first end gives the
    // minimum x of 1 and the second the minimum y of -4, so both must have been looked at.
    addSegment(Segment{Point{1, 2, 0, 4}, Point{3, -4, 0, 6}, 8}, colorBlue);
    ASSERT_EQ(sceneSegments.size(), 1u);
    const Segment s = contentsOf(sceneSegments)[0];
    EXPECT_EQ(s.color, colorBlue);
    EXPECT_EQ(s.a.color, 4);
    EXPECT_EQ(s.b.color, 6);
    // both ends widen the bounds
    EXPECT_EQ(boundsMin.y, -4.0f);
    EXPECT_EQ(boundsMin.x, 1.0f);
}

TEST_F(SceneTest, ListsKeepOrderAndDuplicates) {
    // The first and third points share a position and differ only in colour, so dropping
    // duplicates or sorting would show.
    addPoint(Point{5, 5}, 1);
    addPoint(Point{1, 1}, 2);
    addPoint(Point{5, 5}, 3);
    const std::vector<Point> points = contentsOf(scenePoints);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].x, 5.0f);
    EXPECT_EQ(points[0].color, 1);
    EXPECT_EQ(points[1].x, 1.0f);
    EXPECT_EQ(points[2].x, 5.0f);
    EXPECT_EQ(points[2].color, 3);
}

// ---- the list ----

struct ListCase {
    const char* name;
    size_t count;
    friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

// Needs no SceneTest, because each test fills a local list and leaves the global scene alone.
class SceneListGrowth : public ::testing::TestWithParam<ListCase> {};

// Makes a different segment for each index, so a lost, repeated or swapped element shows up in the
// walk. The indices used here stay far below 2^24, so each converts to float exactly.
Segment numbered(size_t i) {
    const auto f = static_cast<float>(i);
    return Segment{Point{f, -f, 1, 3}, Point{f + 0.5f, 2, f, 4}, static_cast<ColorIndex>(i)};
}

// Compares bytes, which works because the 36 bytes are nine 4-byte values with no padding between
// them.
bool sameBits(const Segment& a, const Segment& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Segments are 36 bytes, so no block holds a round number of them.
TEST_P(SceneListGrowth, GivesBackEveryElementInOrderByWalking) {
    const size_t count = GetParam().count;
    SceneList<Segment> list;
    // The second round fills the list again after clear(), so a cleared list must be as usable as
    // a new one.
    for (int round = 0; round < 2; ++round) {  // the second after clear()
        for (size_t i = 0; i < count; ++i) list.push_back(numbered(i));
        ASSERT_EQ(list.size(), count);
        EXPECT_EQ(list.empty(), count == 0);
        size_t walked = 0;
        for (const Segment& s : list) {
            // Reports the element and goes on walking, so the count checked afterwards is still
            // complete.
            if (!sameBits(s, numbered(walked))) ADD_FAILURE() << "walk, element " << walked;
            ++walked;
        }
        EXPECT_EQ(walked, count);
        list.clear();
        EXPECT_EQ(list.size(), 0u);
        EXPECT_TRUE(list.begin() == list.end());
    }
}

// The counts fit blocks that start at 4096 bytes and double in size: 4096 / 36 gives 113 segments,
// 8192 / 36 gives 227, and 1048576 / 36 gives 29127. The nine blocks together hold 58136, so
// 250000 goes well past them.
INSTANTIATE_TEST_SUITE_P(
    Store, SceneListGrowth,
    ::testing::Values(ListCase{"Empty", 0}, ListCase{"One", 1}, ListCase{"FirstBlockFull", 113},
                      ListCase{"OneIntoTheSecondBlock", 114}, ListCase{"SeveralSmallBlocks", 5000},
                      ListCase{"AllSmallBlocksFull", 113 + 227 + 455 + 910 + 1820 + 3640 + 7281 + 14563 + 29127},
                      ListCase{"IntoTheLargeBlocks", 250000}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- recording many points at once ----

struct BulkCase {
    const char* name;
    size_t before;  // points added one by one first
    // A function instead of a vector, so that a large batch is built when its test runs and not
    // when the cases are registered.
    std::function<std::vector<Point>()> points;
    size_t after = 0;  // and one by one after the batch
    friend void PrintTo(const BulkCase& c, std::ostream* os) { *os << c.name; }
};

class AddPoints : public SceneTest, public ::testing::WithParamInterface<BulkCase> {};

struct Recorded {
    std::vector<Point> points;
    Point minimum;
    Point maximum;
};

// Copies the points and both bounds out of the global scene, since the test resets the scene
// before its second run.
Recorded recorded() {
    Recorded r{{}, boundsMin, boundsMax};
    for (const Point& p : scenePoints) r.points.push_back(p);
    return r;
}

bool sameBits(const Point& a, const Point& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Bit for bit: which of two equal zeros becomes a bound depends on the order
// of the tests, and a NaN must never become one.
TEST_P(AddPoints, RecordsAndBoundsExactlyWhatOneCallPerPointWould) {
    const BulkCase& c = GetParam();
    const std::vector<Point> points = c.points();
    for (size_t i = 0; i < c.before; ++i) addPoint(Point{float(i), 1}, colorRed);
    // First run, the reference: the batch goes in one point at a time, between the same single
    // points as in the second run.
    for (const Point& p : points) addPoint(p, colorBlack);
    for (size_t i = 0; i < c.after; ++i) addPoint(Point{2, float(i)}, colorBlue);
    const Recorded oneByOne = recorded();

    resetScene();
    for (size_t i = 0; i < c.before; ++i) addPoint(Point{float(i), 1}, colorRed);
    // addPoints takes a count and a function from index to point, and gives each point the colour
    // argument, as addPoint does.
    addPoints(points.size(), [&](size_t i) { return points[i]; }, colorBlack);
    for (size_t i = 0; i < c.after; ++i) addPoint(Point{2, float(i)}, colorBlue);
    const Recorded atOnce = recorded();

    // Must stop on a mismatch, because the loop below indexes both vectors with one size.
    ASSERT_EQ(atOnce.points.size(), oneByOne.points.size());
    for (size_t i = 0; i < atOnce.points.size(); ++i) {
        if (!sameBits(atOnce.points[i], oneByOne.points[i])) ADD_FAILURE() << "point " << i;
    }
    EXPECT_TRUE(sameBits(atOnce.minimum, oneByOne.minimum));
    EXPECT_TRUE(sameBits(atOnce.maximum, oneByOne.maximum));
}

std::vector<Point> randomPoints(size_t count) {
    // The fixed seed gives the same points in each run. The ranges reach past the starting corners
    // on both sides, and colour 5 has to be replaced by the argument.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> x(-3000, 3000);
    std::uniform_real_distribution<float> y(-2000, 2000);
    std::vector<Point> points;
    for (size_t i = 0; i < count; ++i) points.push_back(Point{x(random), y(random), 0, 5});
    return points;
}

const float inf = std::numeric_limits<float>::infinity();

// In the case of zeros the first point sets the minimum y to -0, and the later +0 is not below it,
// so -0 stays; only a comparison of bits can see this. In the NaN case the bounds end at (-inf, 5)
// and (2000, inf). FillsTheFirstBlockExactly adds 6 + 250 = 256 points, so the single point after
// it needs a new block; 257 is one more than a first block holds.
INSTANTIATE_TEST_SUITE_P(
    Store, AddPoints,
    ::testing::Values(
        BulkCase{"Nothing", 0, [] { return std::vector<Point>{}; }},
        BulkCase{"ColorArgumentWins", 0, [] { return std::vector<Point>{{1, 2, 0, 5}, {3, 4, 7, 0}}; }},
        // the maximum starts at +0; -0 is not above it, and +0 is not below a -0
        BulkCase{"ZerosOfBothSignsKeepTheBoundThatCameFirst", 0,
                 [] { return std::vector<Point>{{-0.0f, -0.0f}, {0.0f, 0.0f}, {-5, -0.0f}, {-0.0f, 0.0f}}; }},
        BulkCase{"NaNNeverBecomesABound", 0,
                 [] { return std::vector<Point>{{nan, 5}, {3, nan}, {nan, nan}, {-inf, inf}, {2000, 900}}; }},
        BulkCase{"AfterPointsAddedOneByOne", 300, [] { return randomPoints(1000); }},
        BulkCase{"AcrossEverySizeOfBlock", 7, [] { return randomPoints(400000); }},
        // the first block holds 256 points: the batch ends exactly at its end
        BulkCase{"FillsTheFirstBlockExactly", 6, [] { return randomPoints(250); }, 1},
        // more than the next block of the growth would hold: a block of the
        // batch's own size, and the growth goes on after it
        BulkCase{"OwnBlockThenOneByOne", 7, [] { return randomPoints(100000); }, 3000},
        BulkCase{"OwnBlockForAnEmptyList", 0, [] { return randomPoints(257); }, 600}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScenePoint, MadeFromXAndYAloneIsFlatAndBlack) {
    // The two-value form must fill in z and the colour; 9 is the index of black.
    const Point p{3, 4};
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.color, 9);
}

}  // namespace
