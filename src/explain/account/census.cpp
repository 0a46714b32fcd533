/*
 * Runs the build on a copy under a counting observer, then uses the totals to find how many depths
 * fit a budget. Base cases add to their own depth's entry at once. A join instead sets join_ to
 * its entry, which the step, tangent, failure and relinking hooks add to without being told a
 * depth, until joinEnds clears it.
 */
#include "explain/account/census.h"

#include <algorithm>

#include "hull/build.h"
#include "hull/cycle.h"
#include "hull/observer.h"

int32_t BuildCensus::ranges(int32_t depth) const {
    if (depth < 0 || depth >= static_cast<int32_t>(depths.size())) return 0;
    return depths[depth].baseCases + depths[depth].joins;
}

namespace {

class Counter : public NoObserver {
public:
    static constexpr bool watching = true;
    explicit Counter(BuildCensus& census) : census_(census) {}

    void baseCase(const HullVertex*, const BaseCaseEvent& event) {
        DepthCensus& at = depth(event.depth);
        ++at.baseCases;
        ++at.frames;
        at.cycleRecords += event.hi - event.lo + 1;
    }
    void joinBegins(const HullVertex*, int32_t, int32_t, int32_t, int32_t d) {
        join_ = &depth(d);
        ++join_->joins;
        ++join_->frames;
    }
    void step(const HullVertex*, const StepEvent&) {
        ++join_->steps;
        ++join_->frames;
    }
    void tangentsFound(const HullVertex*, const Tangents&) { ++join_->frames; }
    void joinFails(const HullVertex*, int32_t, int32_t, JoinFailure) { ++join_->frames; }
    void relinked(const HullVertex* v, const Tangents& t, std::span<const int32_t>) { cycle(v, t.lowerLeft); }
    void exactHullLinked(const HullVertex* v, int32_t lo, int32_t) {
        // With no join under way there is no depth to charge, so the exact hull is not counted.
        if (join_ != nullptr) cycle(v, lo);
    }
    void joinEnds(const HullVertex*, int32_t, int32_t) { join_ = nullptr; }

private:
    DepthCensus& depth(int32_t d) {
        // A resize may move the entries, so join_ must be set after it and not used past a later
        // one.
        if (d >= static_cast<int32_t>(census_.depths.size())) census_.depths.resize(d + 1);
        return census_.depths[d];
    }
    // The range's cycle after its join, through `start`.
    void cycle(const HullVertex* v, int32_t start) {
        ++join_->frames;
        for (const int32_t at : NextWalk::cycle(v, start, 0, census_.count - 1)) {
            (void)at;
            ++join_->cycleRecords;
        }
    }

    BuildCensus& census_;
    DepthCensus* join_ = nullptr;
};

}  // namespace

BuildCensus takeCensus(const HullVertex* v, int32_t count) {
    BuildCensus census;
    census.count = count;
    if (count < 2) return census;
    std::vector<HullVertex> copy(v, v + count);
    // The observer is a temporary, but it counts through its reference, so the totals stay in
    // census.
    buildHull(copy.data(), 0, count - 1, Counter(census));
    return census;
}

int32_t fullDepth(const BuildCensus& census, int64_t frameBudget, int64_t cycleRecordBudget) {
    const int32_t deepest = static_cast<int32_t>(census.depths.size()) - 1;
    int64_t frames = 0, cycleRecords = 0;
    for (int32_t d = 0; d <= deepest; ++d) {
        frames += census.depths[d].frames;
        cycleRecords += census.depths[d].cycleRecords;
        // the ranges below, one frame and one cycle each
        const int64_t below = census.ranges(d + 1);
        const int64_t belowRecords = d < deepest ? census.depths[d + 1].cycleRecords : 0;
        // With 10 frames at depth 0 and two ranges at depth 1, a frame budget of 11 gives -1,
        // since 10 + 2 is over; 12 lets depth 0 pass.
        if (frames + below > frameBudget || cycleRecords + belowRecords > cycleRecordBudget) return d - 1;
    }
    return deepest;
}
