#pragma once

#include <cstdint>

#include "hull/build_observer.h"
#include "hull/exact_hull.h"
#include "hull/hull_vertex.h"
#include "hull/join.h"
#include "hull/trace.h"
#include "hull/turn.h"

// The build of build.h, reporting to an observer as it goes (see
// build_observer.h): buildHull is buildHullObserved with NoObserver.
template <typename Observer>
void buildHullObserved(HullVertex* vertices, int32_t lo, int32_t hi, Observer& observer);

namespace build_detail {

// two records: each is the other's prev and next
inline void linkPair(HullVertex* v, int32_t a, int32_t b) {
    v[a].prev = v[a].next = b;
    v[b].prev = v[b].next = a;
}

// three records: a cycle whose next runs counter-clockwise
inline void linkTriple(HullVertex* v, int32_t lo) {
    const int32_t m = lo + 1;
    const int32_t hi = lo + 2;
    if (turnOfTriple(v, lo) == 1) {
        v[lo].next = m;  v[m].next = hi; v[hi].next = lo;
        v[lo].prev = hi; v[m].prev = lo; v[hi].prev = m;
    } else {
        v[lo].next = hi; v[hi].next = m; v[m].next = lo;
        v[lo].prev = m;  v[m].prev = hi; v[hi].prev = lo;
    }
}

template <typename Observer>
void buildRange(HullVertex* vertices, int32_t lo, int32_t hi, Observer& observer) {
    const int32_t d = hi - lo;
    if (d == 1) {
        linkPair(vertices, lo, hi);
        observer.baseCase(vertices, lo, hi);
    } else if (d == 2) {
        linkTriple(vertices, lo);
        observer.baseCase(vertices, lo, hi);
    } else if (d > 2) {
        // floor of (lo + hi) / 2, without overflow: the left half gets the larger share
        const int32_t mid = lo + (hi - lo) / 2;
        buildRange(vertices, lo, mid, observer);
        buildRange(vertices, mid + 1, hi, observer);
        observer.joinBegins(vertices, lo, mid, hi);
        joinHulls(vertices, lo, hi, observer);
    }
    // fewer than two records: there is no hull to link; the caller decides
}

// The tangent walk over lo..hi, its trace flushed at the end.
template <typename Observer>
void buildByWalk(HullVertex* vertices, int32_t lo, int32_t hi, Observer& observer) {
    const TraceFlush flush;
    buildRange(vertices, lo, hi, observer);
}

}  // namespace build_detail

template <typename Observer>
void buildHullObserved(HullVertex* vertices, int32_t lo, int32_t hi, Observer& observer) {
    build_detail::buildByWalk(vertices, lo, hi, observer);
    // Every join closed, but within its tolerances the walk can still cut off
    // a corner of the true hull; then the outline is the exact hull instead.
    if (hi > lo) {
        const bool kept = outlineKeepsEveryCorner(vertices, lo, hi);
        observer.finalCheck(vertices, lo, hi, kept);
        if (!kept) linkExactHull(vertices, lo, hi);
    }
    observer.buildEnds(vertices, lo, hi);
}

// hullview's own build, compiled once, in build.cpp.
extern template void buildHullObserved<NoObserver>(HullVertex*, int32_t, int32_t, NoObserver&);
