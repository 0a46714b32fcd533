#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// a before b, NaN above every number and equal to any NaN
inline bool floatBefore(float a, float b) { return a < b || (a == a && b != b); }

// Strict weak order of the records, the order of compareVertices where there
// is no NaN: x ascending, then y ascending, -0 and +0 being equal; records
// with a NaN come after the numbers, in x and, among equal x, in y.
inline bool sortsBefore(const HullVertex& a, const HullVertex& b) {
    if (floatBefore(a.x, b.x)) return true;
    if (floatBefore(b.x, a.x)) return false;
    return floatBefore(a.y, b.y);
}

// Sorts the first `count` records by sortsBefore, keeping every record's bits
// (-0 stays -0); records equal in both coordinates end up next to each other
// in no particular order.
//
// The arrays the reader makes (no NaN, the links of all records alike) take
// a radix sort on 64-bit keys within the array's own memory: nothing more up
// to 65536 records, 1.25 MiB for larger arrays, taken before any record is
// touched, so that when it cannot be had the array is left as it was. Only
// when both -0 and +0 occur as x are their two runs merged by y, in a buffer
// of up to 16 bytes per record of the shorter run when there is one, slower
// in place otherwise. Other arrays go to std::stable_sort, which takes what
// memory it can get.
void sortVertices(HullVertex* vertices, int32_t count);
