#pragma once

#include "hull/hull_vertex.h"

// One step of one tangent end. fixedEnd is the other end of the same tangent;
// movingEnd moves to its own prev or next, or stays. Returns 1 when it moved,
// 0 when it stayed. Upper steps move towards a neighbour above the tangent,
// lower steps towards one below; on the line only inward (towards the other
// half). stepUpperLeft writes the digit of codes 6..9 to the trace.
int stepUpperLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd);
int stepUpperRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd);
int stepLowerLeft(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd);
int stepLowerRight(const HullVertex* vertices, int32_t fixedEnd, int32_t& movingEnd);

// Joins the hulls of lo..mid and mid+1..hi (mid = (lo + hi) / 2), each a closed
// cycle of at least two records, along their upper and lower tangents. Writes
// the tangent-search trace to the trace stream. Always leaves one closed cycle
// through lo: when the halves lie on one line, when a search runs past its
// step bound, or when the tangents found would not close a cycle through lo,
// the outline becomes the segment lo-hi (lo and hi linked only to each other).
void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi);

// The same, told whether the range may hold two records at one position
// (holdsCopies); without copies the search skips looking for them.
void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi, bool mayHoldCopies);

// Whether the sorted range lo..hi holds two records at one position.
bool holdsCopies(const HullVertex* vertices, int32_t lo, int32_t hi);
