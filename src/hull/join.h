#pragma once

#include <cstdint>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "hull/cycle.h"
#include "hull/exact/exact_hull.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"
#include "hull/steps.h"

// Joins the hulls of lo..mid and mid+1..hi (mid = (lo + hi) / 2), each a closed
// cycle of at least two records, along their upper and lower tangents found
// by the walk, writing its trace to the observer. A join fails when a search
// runs past its step bound, or when the relinked tangents do not close one
// cycle from lo through hi back to lo; its range is then linked as its
// exact convex hull instead (the trace written stays). So the range always
// ends as one closed cycle through lo and hi. Called with three arguments it
// reports to no one.
template <typename Observer = NoObserver>
void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer = Observer{});

namespace join_detail {

// Steps one search may take per record of the range. A convex search moves
// each end at most once past each record of its half, and a loop pass without
// a move ends the loop; four per record leaves room for that and cuts off
// searches that circle a half without end.
inline constexpr int64_t searchStepsPerRecord = 4;

// Both ends of both tangents and whether each is to be stepped again.
struct TangentSearch {
    Tangents ends;
    bool upperLeftMoved = false;
    bool upperRightMoved = false;
    bool lowerLeftMoved = false;
    bool lowerRightMoved = false;
};

// Whether the join can relink along the tangents found, and if not, why.
struct Verdict {
    bool relinks;
    JoinFailure failure;
};

// One step of each end from lo and hi, then the upper loop with its trace
// lines, then the silent lower loop, each loop cut off after stepLimit steps.
// Each step stores its own result in its own end's flag, and a move re-marks
// the other end of the same tangent, so that a search ends on a tangent
// common to both halves. The steps are always inlined into the loops: every
// step's result decides the next one's loads.
template <typename Observer>
inline Verdict search(const HullVertex* v, int64_t stepLimit, TangentSearch& s, Observer& observer) {
    Tangents& t = s.ends;
    const auto upperLeft = [&]() __attribute__((always_inline)) {
        s.upperLeftMoved = stepUpperLeft(v, t.upperRight, t.upperLeft, observer) != 0;
        s.upperRightMoved |= s.upperLeftMoved;
    };
    const auto upperRight = [&]() __attribute__((always_inline)) {
        s.upperRightMoved = stepUpperRight(v, t.upperLeft, t.upperRight, observer) != 0;
        s.upperLeftMoved |= s.upperRightMoved;
    };
    const auto lowerLeft = [&]() __attribute__((always_inline)) {
        s.lowerLeftMoved = stepLowerLeft(v, t.lowerRight, t.lowerLeft, observer) != 0;
        s.lowerRightMoved |= s.lowerLeftMoved;
    };
    const auto lowerRight = [&]() __attribute__((always_inline)) {
        s.lowerRightMoved = stepLowerRight(v, t.lowerLeft, t.lowerRight, observer) != 0;
        s.lowerLeftMoved |= s.lowerRightMoved;
    };
    const auto cutOff = [&](Search which, int64_t steps) {
        if constexpr (Observer::watching) observer.searchCutOff(v, which, steps);
        return Verdict{false, which == Search::upper ? JoinFailure::upperStepBound : JoinFailure::lowerStepBound};
    };

    upperLeft();
    lowerLeft();
    upperRight();
    lowerRight();

    int64_t steps = 0;
    while (s.upperLeftMoved || s.upperRightMoved) {
        if (steps >= stepLimit) return cutOff(Search::upper, steps);
        if (s.upperLeftMoved) {
            observer.trace(upperLeftLine);
            upperLeft();
            ++steps;
        }
        if (s.upperRightMoved) {
            observer.trace(upperRightLine);
            upperRight();
            ++steps;
        }
    }
    steps = 0;
    while (s.lowerLeftMoved || s.lowerRightMoved) {
        if (steps >= stepLimit) return cutOff(Search::lower, steps);
        if (s.lowerLeftMoved) {
            lowerLeft();
            ++steps;
        }
        if (s.lowerRightMoved) {
            lowerRight();
            ++steps;
        }
    }
    return Verdict{true, JoinFailure{}};
}

// Whether `kept` lies on the part of a half's cycle that the relinking keeps.
// Each half is one closed cycle, and the relinking keeps of it the path by
// next from `first` to `last`, cutting off the path strictly between `last`
// and `first`: that one is walked, so each record is walked past once in the
// whole build, when it is cut off. Each record walked goes to `walked`.
template <typename Walked>
inline bool staysOnOutline(const HullVertex* v, int32_t first, int32_t last, int32_t kept, int32_t lo, int32_t hi,
                           Walked&& walked) {
    for (const int32_t at : NextWalk::between(v, last, first, lo, hi)) {
        if (at == kept) return false;
        walked(at);
    }
    return true;
}

// The relinked outline runs lowerLeft, the right half by next from
// lowerRight to upperRight, upperLeft, the left half by next back to
// lowerLeft: always one closed cycle. It fails the join when it leaves out
// lo or hi, where the next join up starts (tangents that are not common
// ones: halves on one line, sides misjudged within the tolerance). What it
// cuts off goes to `cutOff`, the left half's first, when it does not fail.
template <typename CutOff>
inline Verdict closure(const HullVertex* v, int32_t lo, int32_t hi, const Tangents& t, CutOff&& cutOff) {
    if (!staysOnOutline(v, t.upperLeft, t.lowerLeft, lo, lo, hi, cutOff)) return Verdict{false, JoinFailure::loCutOff};
    if (!staysOnOutline(v, t.lowerRight, t.upperRight, hi, lo, hi, cutOff)) return Verdict{false, JoinFailure::hiCutOff};
    return Verdict{true, JoinFailure{}};
}

// The four stores that turn the two cycles into one, in this order.
inline void relink(HullVertex* v, const Tangents& t) {
    v[t.upperLeft].prev = t.upperRight;
    v[t.upperRight].next = t.upperLeft;
    v[t.lowerLeft].next = t.lowerRight;
    v[t.lowerRight].prev = t.lowerLeft;
}

}  // namespace join_detail

template <typename Observer>
inline void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer) {
    using namespace join_detail;
    constexpr bool watching = std::remove_reference_t<Observer>::watching;
    const int64_t stepLimit = searchStepsPerRecord * (int64_t(hi) - lo + 1);
    TangentSearch s{Tangents{lo, hi, lo, hi}};
    Verdict verdict = search(vertices, stepLimit, s, observer);
    // what the relinking cuts off, kept only for an observer
    [[maybe_unused]] std::conditional_t<watching, std::vector<int32_t>, std::nullptr_t> cutOff{};
    if (verdict.relinks) {
        if constexpr (watching) observer.tangentsFound(vertices, s.ends);
        verdict = closure(vertices, lo, hi, s.ends, [&](int32_t at) {
            if constexpr (watching) {
                cutOff.push_back(at);
            } else {
                (void)at;
            }
        });
    }
    if (verdict.relinks) {
        relink(vertices, s.ends);
        if constexpr (watching) observer.relinked(vertices, s.ends, std::span<const int32_t>(cutOff));
    } else {
        if constexpr (watching) observer.joinFails(vertices, lo, hi, verdict.failure);
        linkExactHull(vertices, lo, hi);
        if constexpr (watching) observer.exactHullLinked(vertices, lo, hi);
    }
    if constexpr (watching) observer.joinEnds(vertices, lo, hi);
}
