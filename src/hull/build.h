#pragma once

#include "hull/hull_vertex.h"
#include "hull/turn.h"

// +1 when a sorts after b (x ascending, then y ascending), -1 otherwise;
// never 0, so equal records compare -1 in either order. sortVertices
// (hull/vertex_sort.h) sorts in this order.
int compareVertices(const HullVertex& a, const HullVertex& b);

// Strict weak order equivalent to compareVertices, for std::sort and friends.
inline bool sortsBefore(const HullVertex& a, const HullVertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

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
void buildHull(HullVertex* vertices, int32_t lo, int32_t hi);

// buildHull without its final check: the tangent walk's outline, a failed
// join's range already linked as its exact hull. One closed cycle through lo
// and hi, but possibly without some corner.
void buildHullByWalk(HullVertex* vertices, int32_t lo, int32_t hi);
