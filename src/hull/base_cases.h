#pragma once

#include <cmath>
#include <cstdint>

#include "hull/doubled_area.h"
#include "hull/hull_vertex.h"
#include "hull/observer.h"

// The ends of the recursion: ranges of two and of three sorted records,
// linked directly into a cycle whose next runs counter-clockwise.

// Doubled area of records i, i+1, i+2 below this magnitude counts as a left turn.
inline constexpr float turnTolerance = 0.01f;

// The turn of records i, i+1, i+2 by their doubled area `cross`: right
// only when clockwise by at least turnTolerance, or not a number at all.
inline Turn turnOf(float cross) {
    if (std::fabs(cross) < turnTolerance) return Turn::withinTolerance;
    if (cross >= 0) return Turn::left;
    return std::isnan(cross) ? Turn::notANumber : Turn::right;
}

// The doubled area of records i, i+1, i+2 and their turn.
struct TripleTurn {
    float doubledArea;
    Turn turn;
};
inline TripleTurn tripleTurn(const HullVertex* vertices, int32_t i) {
    const float cross = doubledArea(vertices[i], vertices[i + 1], vertices[i + 2]);
    return TripleTurn{cross, turnOf(cross)};
}

// Orientation of records i, i+1, i+2: 1 counter-clockwise or nearly collinear,
// 2 clockwise by at least turnTolerance of doubled area.
inline int turnOfTriple(const HullVertex* vertices, int32_t i) {
    const Turn turn = tripleTurn(vertices, i).turn;
    return turn == Turn::right || turn == Turn::notANumber ? 2 : 1;
}

// two records: each is the other's prev and next
inline void linkPair(HullVertex* v, int32_t a, int32_t b) {
    v[a].prev = v[a].next = b;
    v[b].prev = v[b].next = a;
}

// three records lo, lo + 1, lo + 2: all three stay on the cycle, in the
// order of their turn, so also when they are collinear or coincide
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
