#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// The order of the vertex array: x ascending, then y ascending.

// Whether a comes strictly before b: a strict weak order, for std::sort and
// friends. -0 and +0 are one value; NaN comes before nothing and nothing
// comes before it.
inline bool sortsBefore(const HullVertex& a, const HullVertex& b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// +1 when a sorts after b, -1 otherwise; never 0, so equal records compare
// -1 in either order.
inline int compareVertices(const HullVertex& a, const HullVertex& b) { return sortsBefore(b, a) ? 1 : -1; }

// Sorts the first `count` records in this order, keeping every record's
// bits (-0 stays -0); records equal in both coordinates end up next to each
// other in no particular order. NaNs come after every number, in x and,
// among equal x, in y.
//
// The arrays the reader makes (no NaN, the links of all records alike) take
// a radix sort on 64-bit keys within the array's own memory. Besides the
// array it takes nothing up to 65536 records and 1.25 MiB for larger
// arrays, allocated before any record is touched: when that memory cannot be
// had, std::bad_alloc leaves the array as it was. Where both -0 and +0 occur
// as x, their two runs are merged by y, in a buffer of up to 16 bytes per
// record of the shorter run when one can be had, more slowly without.
// Other arrays (links that differ, a NaN) go to std::stable_sort, with a
// buffer of up to half the array when one can be had.
void sortVertices(HullVertex* vertices, int32_t count);
