// The whole build over many seeded point sets of every kind, held to two
// things: the outline is one closed cycle through every corner of the exact
// hull, and it is the plain tangent walk's own, links and trace, wherever
// that walk gets the hull right. Each family prints how many sets the walk
// got wrong and how many of them the build changed (a repair can happen to
// give the very links and trace of the wrong walk, so the second may be
// smaller; it may never count a set the walk got right).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "hull/build.h"
#include "hull/build.h"
#include "support/hull_checks.h"
#include "support/point_families.h"
#include "support/recording_observer.h"
#include "support/reference_walk.h"

namespace {

using namespace point_families;

struct Family {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937& random, int count);
    std::vector<int> sizes;
    uint32_t seeds;
    // Beyond the cycle and the corners, which every family is held to:
    enum Shape {
        cornersOnly,     // repeated points may fold the outline back along an edge; tiny or extreme scales
        encloses,        // screen scale: every point inside or within the tolerance of an edge
        convexEncloses,  // exact coordinates well above the tolerances: convex too
    } shape;
    friend void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }
};

const std::vector<int> smallToMedium = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 23, 31, 32, 33, 50, 64, 100, 127, 255, 300};

bool sameLinks(const std::vector<HullVertex>& a, const std::vector<HullVertex>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].prev != b[i].prev || a[i].next != b[i].next) return false;
    return true;
}

// Calls check(points, where) on every sorted set of the family, each size
// with each seed, and stops at the first set that fails fatally.
template <typename Check>
void forEachSet(const Family& family, Check check) {
    for (int count : family.sizes) {
        for (uint32_t seed = 1; seed <= family.seeds; ++seed) {
            std::mt19937 random(seed * 7919u + static_cast<uint32_t>(count));
            std::vector<HullVertex> v = family.make(random, count);
            std::sort(v.begin(), v.end(), sortsBefore);
            check(v, std::to_string(count) + " points, seed " + std::to_string(seed));
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

class HullProperty : public ::testing::TestWithParam<Family> {};

TEST_P(HullProperty, WalkWhereItIsRightExactHullWhereItIsNot) {
    const Family& family = GetParam();
    int sets = 0;
    int walkWrong = 0;
    int changed = 0;
    forEachSet(family, [&](std::vector<HullVertex>& v, const std::string& where) {
        const int32_t size = static_cast<int32_t>(v.size());
        std::vector<HullVertex> plain = v;
        const reference_walk::Outcome walk = reference_walk::run(plain);
        const bool walkRight = walk.everyJoinClosed && hull_checks::keepsEveryCorner(plain.data(), size);

        hull_checks::TraceText traceText;
        buildHull(v.data(), 0, size - 1, traceText);
        const std::string& trace = traceText.text;

        ++sets;
        walkWrong += !walkRight;
        const bool differs = trace != walk.trace || !sameLinks(v, plain);
        changed += differs;
        ASSERT_FALSE(differs && walkRight) << where << ": changed a walk that was right";
        ASSERT_TRUE(hull_checks::isValidOutline(v.data(), size, -1)) << where;
        ASSERT_TRUE(hull_checks::keepsEveryCorner(v.data(), size)) << where;
        if (walk.everyJoinClosed && !walkRight) {
            // only the finished outline was wrong: the trace is the walk's, the outline the exact hull
            ASSERT_EQ(trace, walk.trace) << where;
            ASSERT_TRUE(hull_checks::isExactHull(v.data(), size)) << where;
        }
        if (family.shape == Family::convexEncloses) {
            ASSERT_TRUE(hull_checks::isValidOutline(v.data(), size, 0.01L)) << where;
        }
        if (family.shape != Family::cornersOnly) {
            ASSERT_TRUE(hull_checks::enclosesAll(v.data(), size, 0.001L)) << where;
        }
    });
    if (HasFatalFailure()) return;
    std::printf("%s: %d sets, the walk wrong on %d, the build changed %d\n", family.name, sets, walkWrong, changed);
}

// An observer sees the very trace the build writes, piece by piece, and
// watching changes neither the trace nor the links.
TEST_P(HullProperty, ObserverSeesTheBuildsOwnTrace) {
    forEachSet(GetParam(), [](std::vector<HullVertex>& v, const std::string& where) {
        const int32_t size = static_cast<int32_t>(v.size());
        std::vector<HullVertex> watched = v;
        hull_checks::TraceText trace;
        buildHull(v.data(), 0, size - 1, trace);
        recording_observer::Recorder recorder;
        buildHull(watched.data(), 0, size - 1, recorder);
        ASSERT_EQ(recorder.pieces, trace.text) << where;
        ASSERT_TRUE(sameLinks(watched, v)) << where;
        ASSERT_EQ(recorder.events.back(), "buildEnds 0 " + std::to_string(size - 1)) << where;
    });
}

INSTANTIATE_TEST_SUITE_P(
    Hull, HullProperty,
    ::testing::Values(Family{"ScreenScatter", screenScatter, smallToMedium, 40, Family::convexEncloses},
                      Family{"GridOnce", gridOnce, smallToMedium, 40, Family::convexEncloses},
                      Family{"ScreenCircle", screenCircle, smallToMedium, 40, Family::convexEncloses},
                      Family{"FarClusters", farClusters, smallToMedium, 40, Family::convexEncloses},
                      Family{"DenseCircle", denseCircle, {500, 1000, 2000}, 20, Family::encloses},
                      Family{"GridWithRepeats", gridWithRepeats, smallToMedium, 40, Family::cornersOnly},
                      Family{"UnitSquare", square<100>, {100, 150, 200, 300}, 40, Family::cornersOnly},
                      Family{"ThreeSquare", square<300>, {100, 150, 200, 300}, 40, Family::cornersOnly},
                      Family{"TinySquare", square<5>, smallToMedium, 40, Family::cornersOnly},
                      Family{"Subnormal", subnormal, smallToMedium, 20, Family::cornersOnly},
                      Family{"Huge", huge, smallToMedium, 20, Family::cornersOnly}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
