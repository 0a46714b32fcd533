#pragma once

#include "hull/hull_vertex.h"

// Joins the hulls of lo..mid and mid+1..hi (mid = (lo + hi) / 2), each a closed
// cycle of at least two records, along their upper and lower tangents. Writes
// the tangent-search trace to the trace stream. Leaves one closed cycle
// through lo.
void joinHulls(HullVertex* vertices, int32_t lo, int32_t hi);
