#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// Sorts the first `count` records in the order of compareVertices (x
// ascending, then y ascending, -0 and +0 being equal), keeping every
// record's bits (-0 stays -0); records equal in both coordinates end up next
// to each other in no particular order. NaNs come after every number, in x
// and, among equal x, in y.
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
