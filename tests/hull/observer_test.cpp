// The build as an observer sees it: every step of the tangent search with
// the code it classified, the trace pieces in between, and the joins'
// beginnings and ends, on the worked example of six records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "hull/build.h"
#include "hull/cycle.h"
#include "support/hull_checks.h"
#include "support/point_families.h"
#include "support/recording_observer.h"

namespace {

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

TEST(ObservedBuild, WorkedExampleStepByStep) {
    std::vector<HullVertex> v{at(0, 1), at(2, 1), at(4, 2), at(6, 9), at(7, 5), at(9, 2)};
    std::vector<HullVertex> unwatched = v;
    hull_checks::TraceText written;
    buildHull(unwatched.data(), 0, 5, written);
    recording_observer::Recorder recorder;
    buildHull(v.data(), 0, 5, recorder);

    const std::vector<std::string> expected{
        "baseCase 0 2",
        "baseCase 3 5",
        "joinBegins 0 2 5",
        "trace 7",
        "step upperLeft fixed 5 0->2 code 7 toPrev",
        "step lowerLeft fixed 5 0->1 code 7 toNext",
        "step upperRight fixed 2 5->4 code 9 toPrev",
        "step lowerRight fixed 1 5->5 code 9 stay",
        "trace gore levo\n",
        "trace 9",
        "step upperLeft fixed 4 2->1 code 9 toPrev",
        "trace gore desno\n",
        "step upperRight fixed 1 4->3 code 7 toPrev",
        "trace gore levo\n",
        "trace 7",
        "step upperLeft fixed 3 1->0 code 7 toPrev",
        "trace gore desno\n",
        "step upperRight fixed 0 3->3 code 1 stay",
        "trace gore levo\n",
        "step upperLeft fixed 3 0->0 code 1 stay",
        "step lowerLeft fixed 5 1->1 code 9 stay",
        "tangentsFound 0 3 1 5",
        "relinked 0 3 1 5",
        "joinEnds 0 5",
        "finalCheck 0 5 kept",
        "buildEnds 0 5",
    };
    EXPECT_EQ(recorder.events, expected);
    EXPECT_EQ(recorder.pieces, "7gore levo\n9gore desno\ngore levo\n7gore desno\ngore levo\n");
    EXPECT_EQ(written.text, recorder.pieces);
    EXPECT_EQ(hull_checks::outlineOf(v.data(), 6), (std::vector<int32_t>{0, 1, 5, 3}));
}

// A join that fails says why, before its range becomes the exact hull.
TEST(ObservedBuild, CollinearHalvesFailTheJoin) {
    std::vector<HullVertex> v{at(0, 0), at(1, 0), at(2, 0), at(3, 0)};
    recording_observer::Recorder recorder;
    buildHull(v.data(), 0, 3, recorder);
    const std::vector<std::string> tail(recorder.events.end() - 6, recorder.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"tangentsFound 1 2 1 2", "joinFails 0 3 loCutOff", "exactHullLinked 0 3",
                                              "joinEnds 0 3", "finalCheck 0 3 kept", "buildEnds 0 3"}));
    EXPECT_EQ(recorder.pieces, "gore levo\ngore desno\n");
}

// What the events carry, held to what an onlooker finds for itself: the
// depth by splitting the whole range again, the turn of a base case by the
// links it made, and the records a relinking cuts off by walking the halves
// before and the cycle after.
class Onlooker : public NoObserver {
public:
    static constexpr bool watching = true;
    explicit Onlooker(int32_t count) : count_(count) {}

    void baseCase(const HullVertex* v, const BaseCaseEvent& b) {
        EXPECT_EQ(b.depth, depthOf(b.lo, b.hi)) << b.lo << ".." << b.hi;
        if (b.hi - b.lo == 1) return;
        const float area = doubledArea(v[b.lo], v[b.lo + 1], v[b.hi]);
        EXPECT_TRUE(area == b.doubledArea || (std::isnan(area) && std::isnan(b.doubledArea))) << b.lo;
        // clockwise links: lo -> hi -> lo + 1
        EXPECT_EQ(b.turn == Turn::right || b.turn == Turn::notANumber, v[b.lo].next == b.hi) << b.lo << ", area " << area;
        EXPECT_EQ(b.turn == Turn::notANumber, std::isnan(area)) << b.lo;
        if (b.turn == Turn::withinTolerance) {
            EXPECT_LT(std::fabs(area), turnTolerance) << b.lo;
        } else if (b.turn == Turn::left) {
            EXPECT_GE(area, turnTolerance) << b.lo;
        }
        ++turns_[static_cast<int>(b.turn)];
    }
    void joinBegins(const HullVertex* v, int32_t lo, int32_t mid, int32_t hi, int32_t depth) {
        EXPECT_EQ(depth, depthOf(lo, hi)) << lo << ".." << hi;
        halves_.clear();
        for (const int32_t at : NextWalk::cycle(v, lo, lo, mid)) halves_.push_back(at);
        for (const int32_t at : NextWalk::cycle(v, mid + 1, mid + 1, hi)) halves_.push_back(at);
        lo_ = lo, mid_ = mid, hi_ = hi;
    }
    void relinked(const HullVertex* v, const Tangents&, std::span<const int32_t> cutOff) {
        std::set<int32_t> kept;
        for (const int32_t at : NextWalk::cycle(v, lo_, lo_, hi_)) kept.insert(at);
        std::vector<int32_t> expected;
        for (const int32_t at : halves_)
            if (!kept.count(at)) expected.push_back(at);
        std::vector<int32_t> told(cutOff.begin(), cutOff.end());
        // the left half's first, each half's in the order of its cycle
        EXPECT_TRUE(std::is_partitioned(told.begin(), told.end(), [&](int32_t at) { return at <= mid_; })) << lo_;
        std::sort(told.begin(), told.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(told, expected) << "join " << lo_ << ".." << hi_;
        cutOffs_ += told.size();
    }

    int turns_[4] = {0, 0, 0, 0};
    std::size_t cutOffs_ = 0;

private:
    int32_t depthOf(int32_t lo, int32_t hi) const {
        int32_t from = 0, to = count_ - 1, depth = 0;
        while (from != lo || to != hi) {
            const int32_t mid = from + (to - from) / 2;
            if (lo <= mid) {
                to = mid;
            } else {
                from = mid + 1;
            }
            ++depth;
        }
        return depth;
    }

    int32_t count_;
    std::vector<int32_t> halves_;
    int32_t lo_ = 0, mid_ = 0, hi_ = 0;
};

TEST(ObservedBuild, TheEventsCarryTheDepthTheTurnAndWhatIsCutOff) {
    int turns[3] = {0, 0, 0};  // left, right, within the tolerance
    std::size_t cutOffs = 0;
    for (const auto family : {point_families::screenScatter, point_families::gridWithRepeats, point_families::screenCircle}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            std::mt19937 random(seed);
            std::vector<HullVertex> v = family(random, 2 + static_cast<int>(seed * 37 % 300));
            const auto count = static_cast<int32_t>(v.size());
            sortVertices(v.data(), count);
            Onlooker onlooker(count);
            buildHull(v.data(), 0, count - 1, onlooker);
            for (int k = 0; k < 3; ++k) turns[k] += onlooker.turns_[k];
            cutOffs += onlooker.cutOffs_;
        }
    }
    // a triple whose area is no number (an infinite difference times 0):
    // the links take it as a right turn
    std::vector<HullVertex> v{at(-3e38f, 0), at(0, 0), at(3e38f, 5)};
    Onlooker onlooker(3);
    buildHull(v.data(), 0, 2, onlooker);
    EXPECT_EQ(onlooker.turns_[static_cast<int>(Turn::notANumber)], 1);
    // every kind of turn came, and relinkings that cut something off
    for (const int k : turns) EXPECT_GT(k, 0);
    EXPECT_GT(cutOffs, 0u);
}

}  // namespace
