#pragma once

#include <cstdint>

#include "hull/build_observer.h"
#include "hull/exact_hull.h"
#include "hull/hull_vertex.h"
#include "hull/tangent_steps.h"
#include "hull/trace.h"

// Joins the hulls of lo..mid and mid+1..hi (mid = (lo + hi) / 2), each a closed
// cycle of at least two records, along their upper and lower tangents found
// by the walk, writing its trace to the trace buffer and reporting to the
// observer. A join fails when a search runs past its step bound, or when the
// relinked tangents do not close one cycle from lo through hi back to lo;
// its range is then linked as its exact convex hull instead (the trace
// written stays). So the range always ends as one closed cycle through lo
// and hi. The trace stays in the trace buffer until flushTrace (the build
// flushes once, at its end). Called with three arguments it watches nothing.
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
    int32_t upperLeft;
    int32_t upperRight;
    int32_t lowerLeft;
    int32_t lowerRight;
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
// common to both halves.
template <typename Observer>
inline Verdict search(const HullVertex* v, int64_t stepLimit, TangentSearch& s, Observer& observer) {
    const auto upperLeft = [&] {
        s.upperLeftMoved = stepUpperLeft(v, s.upperRight, s.upperLeft, observer) != 0;
        s.upperRightMoved |= s.upperLeftMoved;
    };
    const auto upperRight = [&] {
        s.upperRightMoved = stepUpperRight(v, s.upperLeft, s.upperRight, observer) != 0;
        s.upperLeftMoved |= s.upperRightMoved;
    };
    const auto lowerLeft = [&] {
        s.lowerLeftMoved = stepLowerLeft(v, s.lowerRight, s.lowerLeft, observer) != 0;
        s.lowerRightMoved |= s.lowerLeftMoved;
    };
    const auto lowerRight = [&] {
        s.lowerRightMoved = stepLowerRight(v, s.lowerLeft, s.lowerRight, observer) != 0;
        s.lowerLeftMoved |= s.lowerRightMoved;
    };

    upperLeft();
    lowerLeft();
    upperRight();
    lowerRight();

    int64_t steps = 0;
    while (s.upperLeftMoved || s.upperRightMoved) {
        if (steps >= stepLimit) return Verdict{false, JoinFailure::upperStepBound};
        if (s.upperLeftMoved) {
            writeTrace(observer, "gore levo\n");
            upperLeft();
            ++steps;
        }
        if (s.upperRightMoved) {
            writeTrace(observer, "gore desno\n");
            upperRight();
            ++steps;
        }
    }
    steps = 0;
    while (s.lowerLeftMoved || s.lowerRightMoved) {
        if (steps >= stepLimit) return Verdict{false, JoinFailure::lowerStepBound};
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
// whole build, when it is cut off.
inline bool staysOnOutline(const HullVertex* v, int32_t first, int32_t last, int32_t kept, int32_t records) {
    for (int32_t at = v[last].next; at != first; at = v[at].next) {
        if (at == kept || --records < 0) return false;
    }
    return true;
}

// The relinked outline runs lowerLeft, the right half by next from
// lowerRight to upperRight, upperLeft, the left half by next back to
// lowerLeft: always one closed cycle. It fails the join when it leaves out
// lo or hi, where the next join up starts (tangents that are not common
// ones: halves on one line, sides misjudged within the tolerance).
inline Verdict closure(const HullVertex* v, int32_t lo, int32_t hi, const TangentSearch& s) {
    const int32_t records = hi - lo + 1;
    if (!staysOnOutline(v, s.upperLeft, s.lowerLeft, lo, records)) return Verdict{false, JoinFailure::loCutOff};
    if (!staysOnOutline(v, s.lowerRight, s.upperRight, hi, records)) return Verdict{false, JoinFailure::hiCutOff};
    return Verdict{true, JoinFailure{}};
}

// The four stores that turn the two cycles into one, in this order.
inline void relink(HullVertex* v, const TangentSearch& s) {
    v[s.upperLeft].prev = s.upperRight;
    v[s.upperRight].next = s.upperLeft;
    v[s.lowerLeft].next = s.lowerRight;
    v[s.lowerRight].prev = s.lowerLeft;
}

}  // namespace join_detail

template <typename Observer>
inline void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer) {
    using namespace join_detail;
    const int64_t stepLimit = searchStepsPerRecord * (int64_t(hi) - lo + 1);
    TangentSearch s{lo, hi, lo, hi};
    Verdict verdict = search(vertices, stepLimit, s, observer);
    if (verdict.relinks) {
        observer.tangentsFound(vertices, s.upperLeft, s.upperRight, s.lowerLeft, s.lowerRight);
        verdict = closure(vertices, lo, hi, s);
    }
    if (verdict.relinks) {
        relink(vertices, s);
    } else {
        observer.joinFails(vertices, lo, hi, verdict.failure);
        linkExactHull(vertices, lo, hi);
    }
    observer.joinEnds(vertices, lo, hi);
}
