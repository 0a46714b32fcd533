// The exact side of the hull: the orientation predicate against an
// independent rational reference on hostile values, and the linking of a
// range as its exact hull, which every failed join and a finished outline
// that misses a corner fall back to.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "hull/exact/exact_hull.h"
#include "hull/exact/exact_orientation.h"
#include "hull/exact/final_check.h"
#include "support/hull_checks.h"
#include "support/exact_reference.h"

namespace {

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

int referenceSign(const HullVertex& a, const HullVertex& b, const HullVertex& c) {
    return exact_reference::orientation({a.x, a.y}, {b.x, b.y}, {c.x, c.y});
}

// ---- orientation ----

struct TripleCase {
    const char* name;
    HullVertex a, b, c;
    int sign;  // expected, and checked against the reference too
    friend void PrintTo(const TripleCase& t, std::ostream* os) { *os << t.name; }
};

class ExactOrientation : public ::testing::TestWithParam<TripleCase> {};

TEST_P(ExactOrientation, SignOfTheTrueDeterminant) {
    const TripleCase& t = GetParam();
    ASSERT_EQ(referenceSign(t.a, t.b, t.c), t.sign) << "the case itself is wrong";
    EXPECT_EQ(exactOrientation(t.a, t.b, t.c), t.sign);
    // the same triangle from its other corners, and mirrored
    EXPECT_EQ(exactOrientation(t.b, t.c, t.a), t.sign);
    EXPECT_EQ(exactOrientation(t.c, t.a, t.b), t.sign);
    EXPECT_EQ(exactOrientation(t.b, t.a, t.c), -t.sign);
}

constexpr float tiny = std::numeric_limits<float>::denorm_min();
constexpr float smallestNormal = std::numeric_limits<float>::min();
constexpr float largest = std::numeric_limits<float>::max();
const float past1 = std::nextafter(1.0f, 2.0f);
const float below1 = std::nextafter(1.0f, 0.0f);
const float big = std::ldexp(1.0f, 40);
const float pastBig = std::nextafter(big, 2 * big);

INSTANTIATE_TEST_SUITE_P(
    Hull, ExactOrientation,
    ::testing::Values(
        TripleCase{"CounterClockwise", at(0, 0), at(1, 0), at(0, 1), 1},
        TripleCase{"Clockwise", at(0, 0), at(0, 1), at(1, 0), -1},
        TripleCase{"Collinear", at(0, 0), at(1, 1), at(3, 3), 0},
        TripleCase{"Coincident", at(2, 5), at(2, 5), at(2, 5), 0},
        // one unit in the last place off the diagonal: far below any tolerance
        TripleCase{"OneUlpAboveTheDiagonal", at(0, 0), at(1, 1), at(below1, 1), 1},
        TripleCase{"OneUlpBelowTheDiagonal", at(0, 0), at(1, 1), at(past1, 1), -1},
        TripleCase{"OneUlpOffALongSlantedLine", at(-1, -3), at(big, 3 * big), at(0.5f, past1 * 1.5f), 1},
        // 2^40 apart: the differences are not exact in float, the products not in double
        TripleCase{"TwoToTheFortyApartCollinear", at(1, 1), at(big, big), at(pastBig, pastBig), 0},
        TripleCase{"TwoToTheFortyApartJustLeft", at(1, 1), at(big, big), at(pastBig, std::nextafter(pastBig, 3 * big)), 1},
        TripleCase{"TwoToTheFortyApartJustRight", at(0, 1), at(big, big), at(pastBig, big), -1},
        // subnormal: every product under 2^-250, every double difference exact
        TripleCase{"SubnormalLeftTurn", at(0, 0), at(tiny, 0), at(0, tiny), 1},
        TripleCase{"SubnormalCollinear", at(tiny, tiny), at(2 * tiny, 2 * tiny), at(5 * tiny, 5 * tiny), 0},
        TripleCase{"SubnormalRightTurn", at(tiny, 3 * tiny), at(2 * tiny, 5 * tiny), at(3 * tiny, 6 * tiny), -1},
        TripleCase{"SubnormalAgainstNormal", at(0, 0), at(smallestNormal, smallestNormal), at(smallestNormal, smallestNormal - tiny), -1},
        // near the float limit: the differences overflow float but not double
        TripleCase{"LimitCorners", at(-largest, -largest), at(largest, -largest), at(largest, largest), 1},
        TripleCase{"LimitCollinear", at(-largest, -largest), at(0, 0), at(largest, largest), 0},
        TripleCase{"LimitOneUlpOff", at(-largest, -largest), at(0, 0), at(largest, std::nextafter(largest, 0.0f)), -1},
        TripleCase{"LimitAgainstSubnormal", at(-largest, 0), at(largest, 0), at(0, tiny), 1},
        TripleCase{"LimitAgainstSubnormalBelow", at(-largest, 0), at(largest, 0), at(0, -tiny), -1},
        // cancellation: large equal products with a tiny difference left over
        TripleCase{"CancellingProducts", at(16777215, 16777213), at(16777216, 16777214), at(16777214, 16777212), 0},
        // exactly collinear, with |det| of the double evaluation just under
        // the filter's bound: only the exact sum says 0
        TripleCase{"CollinearAtTheFilterBound", at(0x1.cdf3cp-45f, 0x1.03d91cp-41f), at(0x1.0fp+3f, 0x1.30ep+6f),
                   at(0x1.8bfap+9f, 0x1.bd794p+12f), 0},
        TripleCase{"CancellingProductsOff", at(16777215, 16777213), at(16777216, 16777214), at(16777214, 16777211), -1}),
    [](const auto& info) { return std::string(info.param.name); });

// A float at random with a spread of magnitudes, signs and zeros.
float hostileFloat(std::mt19937& random) {
    switch (random() % 6) {
        case 0: return 0.0f;
        case 1: return static_cast<float>(static_cast<int>(random() % 33) - 16);
        case 2: {  // any finite bit pattern
            float f;
            do f = std::bit_cast<float>(static_cast<uint32_t>(random())); while (!std::isfinite(f));
            return f;
        }
        case 3: return std::ldexp(static_cast<float>(random() % 4096) - 2048, static_cast<int>(random() % 60) - 30);
        case 4: return tiny * static_cast<float>(random() % 64);
        default: return std::ldexp(1.0f + static_cast<float>(random() % 1024) / 1024, 100 + static_cast<int>(random() % 27)) *
                        (random() % 2 ? 1 : -1);
    }
}

// c put on the line through a and b, rounded to float, then nudged by a few
// units in the last place: the triples a filter alone cannot decide.
HullVertex nearlyOnTheLine(std::mt19937& random, const HullVertex& a, const HullVertex& b) {
    const double t = static_cast<double>(random()) / 4294967296.0 * 3 - 1;
    HullVertex c = at(static_cast<float>(a.x + t * (double(b.x) - a.x)), static_cast<float>(a.y + t * (double(b.y) - a.y)));
    for (int k = static_cast<int>(random() % 4); k > 0; --k) c.y = std::nextafter(c.y, random() % 2 ? largest : -largest);
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) c = b;
    return c;
}

TEST(ExactOrientationSweep, AgreesWithTheRationalReference) {
    std::mt19937 random(20261222);
    int disagreements = 0;
    int collinear = 0;
    for (int i = 0; i < 200000; ++i) {
        const HullVertex a = at(hostileFloat(random), hostileFloat(random));
        const HullVertex b = at(hostileFloat(random), hostileFloat(random));
        const HullVertex c = i % 2 ? at(hostileFloat(random), hostileFloat(random)) : nearlyOnTheLine(random, a, b);
        const int expected = referenceSign(a, b, c);
        collinear += expected == 0;
        if (exactOrientation(a, b, c) != expected && ++disagreements <= 5) {
            ADD_FAILURE() << "(" << a.x << ", " << a.y << ") (" << b.x << ", " << b.y << ") (" << c.x << ", " << c.y
                          << "): expected " << expected;
        }
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(collinear, 1000) << "the sweep should reach exactly collinear triples often";
}

// ---- linking a range as its exact hull ----

struct ExactHullCase {
    const char* name;
    std::vector<HullVertex> points;   // sorted
    std::vector<int32_t> outline;     // by next from record 0
    friend void PrintTo(const ExactHullCase& c, std::ostream* os) { *os << c.name; }
};

class LinkExactHull : public ::testing::TestWithParam<ExactHullCase> {};

TEST_P(LinkExactHull, CornersOnlyCounterClockwiseThroughLoAndHi) {
    std::vector<HullVertex> v = GetParam().points;
    const int32_t count = static_cast<int32_t>(v.size());
    // the range sits inside a larger array, whose other records keep their links
    std::vector<HullVertex> padded{HullVertex{-100, -100, 77, 88}};
    padded.insert(padded.end(), v.begin(), v.end());
    padded.push_back(HullVertex{100, 100, 55, 66});
    linkExactHull(padded.data(), 1, count);
    EXPECT_EQ(padded.front().prev, 77);
    EXPECT_EQ(padded.front().next, 88);
    EXPECT_EQ(padded.back().prev, 55);
    EXPECT_EQ(padded.back().next, 66);
    std::vector<HullVertex> range(padded.begin() + 1, padded.end() - 1);
    for (HullVertex& r : range) {
        ASSERT_TRUE(r.prev >= 1 && r.prev <= count && r.next >= 1 && r.next <= count) << "a link leaves the range";
        --r.prev;
        --r.next;
    }
    EXPECT_EQ(hull_checks::outlineOf(range.data(), count), GetParam().outline);
    EXPECT_TRUE(hull_checks::isValidOutline(range.data(), count, -1));
    EXPECT_TRUE(hull_checks::isExactHull(range.data(), count));
}

INSTANTIATE_TEST_SUITE_P(
    Hull, LinkExactHull,
    ::testing::Values(
        ExactHullCase{"Pair", {at(0, 0), at(1, 5)}, {0, 1}},
        ExactHullCase{"Triangle", {at(0, 0), at(1, 1), at(2, 0)}, {0, 2, 1}},
        // points on edges and inside are left out
        ExactHullCase{"SquareWithEdgesAndCentre",
                      {at(0, 0), at(0, 5), at(0, 10), at(5, 0), at(5, 5), at(5, 10), at(10, 0), at(10, 5), at(10, 10)},
                      {0, 6, 8, 2}},
        ExactHullCase{"Collinear", {at(0, 0), at(1, 0), at(2, 0), at(3, 0)}, {0, 3}},
        ExactHullCase{"Vertical", {at(4, 0), at(4, 1), at(4, 2)}, {0, 2}},
        ExactHullCase{"AllAtOnePoint", {at(3, 3), at(3, 3), at(3, 3), at(3, 3), at(3, 3)}, {0, 4}},
        // lo and hi themselves, though they have copies; the last copy of another corner
        ExactHullCase{"CopiesOfEveryCorner",
                      {at(0, 0), at(0, 0), at(0, 10), at(0, 10), at(5, 5), at(10, 0), at(10, 0), at(10, 10), at(10, 10)},
                      {0, 6, 8, 3}},
        ExactHullCase{"TwoPositionsManyCopies", {at(1, 1), at(1, 1), at(1, 1), at(2, 3), at(2, 3)}, {0, 4}},
        // a corner one unit in the last place off the line of its neighbours
        ExactHullCase{"CornerOneUlpBelow", {at(0, 0), at(1, std::nextafter(1.0f, 0.0f)), at(2, 2)}, {0, 1, 2}},
        ExactHullCase{"CornerOneUlpAbove", {at(0, 0), at(1, std::nextafter(1.0f, 2.0f)), at(2, 2)}, {0, 2, 1}},
        // four points exactly on one line, nearly undecidable in double: a segment, not a triangle
        ExactHullCase{"CollinearAtTheFilterBound",
                      {at(0x1.cdf3cp-45f, 0x1.03d91cp-41f), at(0x1.0fp+3f, 0x1.30ep+6f), at(16, 144),
                       at(0x1.8bfap+9f, 0x1.bd794p+12f)},
                      {0, 3}},
        ExactHullCase{"OnTheDiagonal", {at(0, 0), at(1, 1), at(2, 2)}, {0, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// The finished-outline check: an outline missing a corner by position is
// found out, one holding every corner (here with points on edges and a
// copy standing in for a corner) is not.
TEST(OutlineKeepsEveryCorner, TellsAMissingCornerFromAKeptOne) {
    // the square with a point on an edge: 0 (0,0), 1 (0,10), 2 (5,0), 3 (10,0), 4 (10,10)
    std::vector<HullVertex> v{at(0, 0), at(0, 10), at(5, 0), at(10, 0), at(10, 10)};
    auto linkCycle = [&](const std::vector<int32_t>& cycle) {
        for (HullVertex& r : v) r.prev = r.next = noLink;
        for (size_t k = 0; k < cycle.size(); ++k) {
            v[cycle[k]].next = cycle[(k + 1) % cycle.size()];
            v[cycle[(k + 1) % cycle.size()]].prev = cycle[k];
        }
    };
    linkCycle({0, 2, 3, 4, 1});
    EXPECT_TRUE(outlineKeepsEveryCorner(v.data(), 0, 4));
    linkCycle({0, 2, 4, 1});  // (10, 0) cut off
    EXPECT_FALSE(outlineKeepsEveryCorner(v.data(), 0, 4));
    linkCycle({0, 3, 4});  // (0, 10) cut off
    EXPECT_FALSE(outlineKeepsEveryCorner(v.data(), 0, 4));
    linkCycle({0, 2, 3, 4, 1});
    v[3].prev = 4;  // every corner on it, but prev does not reverse next: no cycle
    EXPECT_FALSE(outlineKeepsEveryCorner(v.data(), 0, 4));

    std::vector<HullVertex> copies{at(0, 0), at(5, 9), at(5, 9), at(10, 0)};
    v = copies;
    linkCycle({0, 3, 1});  // the first copy stands in for the corner (5, 9)
    EXPECT_TRUE(outlineKeepsEveryCorner(v.data(), 0, 3));
}

}  // namespace
