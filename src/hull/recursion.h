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
// hull: nothing is linked, and the caller decides. `depth` is the range's
// depth in the recursion, which the observer is told.
template <typename Observer = NoObserver>
void buildRange(HullVertex* vertices, int32_t lo, int32_t hi, Observer&& observer = Observer{}, int32_t depth = 0) {
    constexpr bool watching = std::remove_reference_t<Observer>::watching;
    const int32_t d = hi - lo;
    if (d == 1) {
        linkPair(vertices, lo, hi);
        if constexpr (watching) observer.baseCase(vertices, BaseCaseEvent{lo, hi, depth});
    } else if (d == 2) {
        linkTriple(vertices, lo);
        if constexpr (watching) {
            const TripleTurn turn = tripleTurn(vertices, lo);
            observer.baseCase(vertices, BaseCaseEvent{lo, hi, depth, turn.doubledArea, turn.turn});
        }
    } else if (d > 2) {
        // floor of (lo + hi) / 2, without overflow
        const int32_t mid = lo + (hi - lo) / 2;
        buildRange(vertices, lo, mid, observer, depth + 1);
        buildRange(vertices, mid + 1, hi, observer, depth + 1);
        if constexpr (watching) observer.joinBegins(vertices, lo, mid, hi, depth);
        joinHulls(vertices, lo, hi, observer);
    }
}
