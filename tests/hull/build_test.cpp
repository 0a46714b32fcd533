/*
 * Pins down the order of hull records and the links that buildHull writes for two and three
 * records. The parameterized suites feed small tables of points through compareVertices,
 * turnOfTriple and buildHull, while the plain tests cover sorting, a pair and a subrange. Input to
 * buildHull is already sorted, and its bounds are inclusive indices. Links are read back from the
 * same array, since the hull is stored in the records themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "hull/build.h"
#include "hull/sort.h"

namespace {

// Both links start as noLink, so a test can tell a record buildHull left alone from one it linked.
HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

struct CompareCase {
    const char* name;
    HullVertex a, b;
    int expected;
    friend void PrintTo(const CompareCase& c, std::ostream* os) { *os << c.name; }
};

class CompareVertices : public ::testing::TestWithParam<CompareCase> {};

// Equal records give -1 whichever comes first, so the result cannot serve as an equality test.
TEST_P(CompareVertices, OrdersByXThenYAndNeverSaysEqual) {
    const CompareCase& c = GetParam();
    EXPECT_EQ(compareVertices(c.a, c.b), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Hull, CompareVertices,
                         ::testing::Values(CompareCase{"GreaterX", at(2, 0), at(1, 5), 1},
                                           CompareCase{"SmallerX", at(1, 5), at(2, 0), -1},
                                           CompareCase{"EqualXGreaterY", at(1, 2), at(1, 1), 1},
                                           CompareCase{"EqualXSmallerY", at(1, 1), at(1, 2), -1},
                                           CompareCase{"EqualRecords", at(3, 3), at(3, 3), -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SortVertices, XFirstThenY) {
    std::vector<HullVertex> v{at(1, 2), at(1, 1), at(0, 5)};
    std::sort(v.begin(), v.end(), sortsBefore);
    EXPECT_EQ(v[0].x, 0.0f);
    EXPECT_EQ(v[1].y, 1.0f);
    EXPECT_EQ(v[2].y, 2.0f);
}

struct TripleCase {
    const char* name;
    std::vector<HullVertex> points;  // sorted
    int turn;
    // Entry i is the successor of record i: {2, 0, 1} is the cycle 0, 2, 1 and back to 0.
    std::vector<int32_t> next;  // cycle by next after buildHull
    friend void PrintTo(const TripleCase& c, std::ostream* os) { *os << c.name; }
};

class BaseCases : public ::testing::TestWithParam<TripleCase> {};

TEST_P(BaseCases, TurnAndCycle) {
    // A copy, because buildHull writes links into the points and the parameter is const.
    TripleCase c = GetParam();
    EXPECT_EQ(turnOfTriple(c.points.data(), 0), c.turn);
    buildHull(c.points.data(), 0, 2);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.points[i].next, c.next[i]) << "record " << i;
        EXPECT_EQ(c.points[c.points[i].next].prev, i) << "prev is not the reverse of next at " << i;
    }
}

// next lists: {next of 0, next of 1, next of 2}
INSTANTIATE_TEST_SUITE_P(
    Hull, BaseCases,
    ::testing::Values(
        TripleCase{"CounterClockwise", {at(0, 0), at(1, 0), at(2, 1)}, 1, {1, 2, 0}},
        TripleCase{"Clockwise", {at(0, 0), at(1, 1), at(2, 0)}, 2, {2, 0, 1}},
        TripleCase{"CollinearStaysOnTheCycle", {at(0, 0), at(1, 1), at(2, 2)}, 1, {1, 2, 0}},
        TripleCase{"SlightlyClockwiseWithinToleranceCountsAsLeft", {at(0, 0), at(1, 0.004f), at(2, 0)}, 1, {1, 2, 0}},
        // doubled area exactly -0.01f: not below the tolerance, so clockwise
        TripleCase{"ClockwiseExactlyAtTolerance", {at(0, 0), at(1, 0.005f), at(2, 0)}, 2, {2, 0, 1}},
        TripleCase{"ClockwiseJustBeyondTolerance", {at(0, 0), at(1, 0.006f), at(2, 0)}, 2, {2, 0, 1}},
        TripleCase{"AllThreeCoincide", {at(4, 4), at(4, 4), at(4, 4)}, 1, {1, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BuildHull, TwoRecordsNameEachOther) {
    std::vector<HullVertex> v{at(0, 0), at(3, 1)};
    buildHull(v.data(), 0, 1);
    EXPECT_EQ(v[0].prev, 1);
    EXPECT_EQ(v[0].next, 1);
    EXPECT_EQ(v[1].prev, 0);
    EXPECT_EQ(v[1].next, 0);
}

// Links are indices into the whole array, not offsets from the left bound. Records 2 to 4 have
// doubled area 1*5 - 1*3 = 2, a left turn, so they link 2, 3, 4 and back to 2.
TEST(BuildHull, BaseCasesOfASubrangeLinkOnlyWithinIt) {
    std::vector<HullVertex> v{at(0, 0), at(1, 0), at(2, 0), at(3, 1), at(5, 5)};
    buildHull(v.data(), 2, 4);
    EXPECT_EQ(v[0].next, noLink);
    EXPECT_EQ(v[1].prev, noLink);
    EXPECT_EQ(v[2].next, 3);
    EXPECT_EQ(v[3].next, 4);
    EXPECT_EQ(v[4].next, 2);
}

}  // namespace

namespace {

// A NaN y goes last among records of equal x, and a NaN x goes after all numbers: (-5, 7), (-5,
// NaN), then the zeros.
TEST(SortVertices, OrdersLikeCompareVerticesAndPutsNaNLast) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<HullVertex> v{at(3, 1), at(-0.0f, 2), at(nan, 0), at(0.0f, 1), at(-5, nan), at(-5, 7), at(3, 1)};
    sortVertices(v.data(), int32_t(v.size()));
    // -0 and +0 are the same x, so y decides between them
    const std::vector<std::pair<float, float>> expected{{-5, 7}, {-5, nan}, {0, 1}, {0, 2}, {3, 1}, {3, 1}, {nan, 0}};
    for (size_t i = 0; i < v.size(); ++i) {
        const auto [x, y] = expected[i];
        // NaN differs from itself, so it needs isnan; == also lets the -0 record match the
        // expected 0.
        EXPECT_TRUE(v[i].x == x || (std::isnan(x) && std::isnan(v[i].x))) << i;
        EXPECT_TRUE(v[i].y == y || (std::isnan(y) && std::isnan(v[i].y))) << i;
    }
}

}  // namespace
