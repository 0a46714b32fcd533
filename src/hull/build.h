#pragma once

#include <cstdint>
#include <type_traits>

#include "hull/hull_vertex.h"
#include "hull/observer.h"
// The convex hull of the vertex array by divide and conquer, as it runs:
#include "hull/sort.h"               // 1. sort: x ascending, then y (sortVertices, compareVertices)
#include "hull/recursion.h"          // 2. build a range: its halves, then their join (buildRange)
#include "hull/base_cases.h"         // 3. base cases: two or three records linked directly (linkPair, linkTriple)
#include "hull/join.h"               // 4. join: the tangent searches, step by step, and the relinking (joinHulls)
#include "hull/exact/exact_hull.h"   // 5. a failed join: its range linked as its exact hull (linkExactHull)
#include "hull/exact/final_check.h"  // 6. the final check: the outline against the exact hull (outlineKeepsEveryCorner)

// Links records lo..hi (inclusive, sorted by compareVertices, at least two) into
// one closed cycle through lo and hi: next counter-clockwise, prev its reverse,
// holding (by position) every corner of the records' exact convex hull.
// The cycle is the tangent walk's own, points on edges and tolerance cases
// included, wherever every join closed and the result holds every corner;
// otherwise it is the exact hull, corners only (see linkExactHull). Records
// cut off keep links that no cycle leads to. A record whose coordinates are
// not both finite has no position a corner could take, and is never taken
// for one outside the outline; where the range holds such a record, the
// cycle is promised to be closed, nothing more.
//
// Every event of the build goes to `observer` (hull/observer.h), the console
// trace included; with none, nothing is reported.
template <typename Observer = NoObserver>
void buildHull(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer = Observer{}) {
    constexpr bool watching = std::remove_reference_t<Observer>::watching;
    buildRange(vertices, lo, hi, observer);
    // Every join closed, but within its tolerances the walk can still cut off
    // a corner of the true hull; then the outline is the exact hull instead.
    if (hi > lo) {
        const bool kept = outlineKeepsEveryCorner(vertices, lo, hi);
        if constexpr (watching) observer.finalCheck(vertices, lo, hi, kept);
        if (!kept) {
            linkExactHull(vertices, lo, hi);
            if constexpr (watching) observer.exactHullLinked(vertices, lo, hi);
        }
    }
    if constexpr (watching) observer.buildEnds(vertices, lo, hi);
}

// The build that reports to no one, compiled once, in build.cpp.
extern template void buildHull<NoObserver>(HullVertex*, int32_t, int32_t, NoObserver&&);
