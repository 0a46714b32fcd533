#pragma once

#include <cstdint>
#include <type_traits>

#include "hull/base_cases.h"
#include "hull/hull_vertex.h"
#include "hull/join.h"
#include "hull/observer.h"

// The divide and conquer over a sorted range lo..hi: two or three records
// are a base case; more are split at mid = (lo + hi) / 2, the left half
// taking the larger share, each half built, then the two joined. Every
// record gets both links once, in its base case, before any join touches
// it; the depth is about log2 of the count. Fewer than two records have no
// hull: nothing is linked, and the caller decides.
template <typename Observer = NoObserver>
void buildRange(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer = Observer{}) {
    constexpr bool watching = std::remove_reference_t<Observer>::watching;
    const int32_t d = hi - lo;
    if (d == 1) {
        linkPair(vertices, lo, hi);
        if constexpr (watching) observer.baseCase(vertices, lo, hi);
    } else if (d == 2) {
        linkTriple(vertices, lo);
        if constexpr (watching) observer.baseCase(vertices, lo, hi);
    } else if (d > 2) {
        // floor of (lo + hi) / 2, without overflow
        const int32_t mid = lo + (hi - lo) / 2;
        buildRange(vertices, lo, mid, observer);
        buildRange(vertices, mid + 1, hi, observer);
        if constexpr (watching) observer.joinBegins(vertices, lo, mid, hi);
        joinHulls(vertices, lo, hi, observer);
    }
}
