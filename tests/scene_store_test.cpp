/*
 * Checks the global scene store through addPoint and addSegment: how the bounds grow from their
 * starting corners, which colour a record ends up with, and that lists keep order and duplicates.
 * The lists are read directly by index and front().
 */
#include <cmath>
#include <limits>
#include <vector>

#include "scene_test_support.h"

namespace {

struct BoundsCase {
    const char* name;
    std::vector<Point> points;
    float minX, minY, maxX, maxY;
    friend void PrintTo(const BoundsCase& c, std::ostream* os) { *os << c.name; }
};

class SceneBounds : public SceneTest, public ::testing::WithParamInterface<BoundsCase> {};

// Adding the case's points one after another must leave exactly the expected rectangle, with z of
// both bounds untouched at 0.
TEST_P(SceneBounds, FollowTheRulesOfTheStartingCorners) {
    const BoundsCase& c = GetParam();
    for (const Point& p : c.points) addPoint(p, colorBlack);
    EXPECT_EQ(boundsMin.x, c.minX);
    EXPECT_EQ(boundsMin.y, c.minY);
    EXPECT_EQ(boundsMax.x, c.maxX);
    EXPECT_EQ(boundsMax.y, c.maxY);
    EXPECT_EQ(boundsMin.z, 0.0f);
    EXPECT_EQ(boundsMax.z, 0.0f);
}

// Fails each comparison, so a NaN coordinate leaves its bound as it was.
const float nan = std::numeric_limits<float>::quiet_NaN();

// With no points the minimum (1024, 700) stays above the maximum (0, 0), which marks an empty
// scene. A point exactly on (1024, 700) leaves the minimum unchanged and moves the maximum there.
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

TEST_F(SceneTest, ColourArgumentDecidesThePointsColour) {
    addPoint(Point{1, 2, 0, 5}, colorRed);
    ASSERT_EQ(scenePoints.size(), 1u);
    EXPECT_EQ(scenePoints.front().color, colorRed);
}

TEST_F(SceneTest, SegmentTakesItsColourWhileItsEndsKeepTheirs) {
    // Colour 8 gives way to the argument; 4 and 6 on the ends survive.
    addSegment(Segment{Point{1, 2, 0, 4}, Point{3, -4, 0, 6}, 8}, colorBlue);
    ASSERT_EQ(sceneSegments.size(), 1u);
    const Segment& s = sceneSegments.front();
    EXPECT_EQ(s.color, colorBlue);
    EXPECT_EQ(s.a.color, 4);
    EXPECT_EQ(s.b.color, 6);
    // both ends widen the bounds
    EXPECT_EQ(boundsMin.y, -4.0f);
    EXPECT_EQ(boundsMin.x, 1.0f);
}

TEST_F(SceneTest, ListsKeepOrderAndDuplicates) {
    addPoint(Point{5, 5}, 1);
    addPoint(Point{1, 1}, 2);
    addPoint(Point{5, 5}, 3);
    // Ends the test on a wrong size, before the indexing below.
    ASSERT_EQ(scenePoints.size(), 3u);
    EXPECT_EQ(scenePoints[0].x, 5.0f);
    EXPECT_EQ(scenePoints[0].color, 1);
    EXPECT_EQ(scenePoints[1].x, 1.0f);
    EXPECT_EQ(scenePoints[2].x, 5.0f);
    EXPECT_EQ(scenePoints[2].color, 3);
}

TEST(ScenePoint, MadeFromXAndYAloneIsFlatAndBlack) {
    // Omitted values default to z = 0 and colour 9.
    const Point p{3, 4};
    EXPECT_EQ(p.z, 0.0f);
    EXPECT_EQ(p.color, 9);
}

}  // namespace
