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
// cycle of at least two records, along their upper and lower tangents found
// by the walk, writing its trace to the trace stream. A join fails when a
// search runs past its step bound, or when the relinked tangents do not close
// one cycle from lo through hi back to lo; its range is then linked as its
// exact convex hull instead (the trace written stays). So the range always
// ends as one closed cycle through lo and hi. The trace stays in the trace
// buffer until flushTrace (the build flushes once, at its end).
void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi);
