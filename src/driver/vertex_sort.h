#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// Sorts the first `count` records into the order of compareVertices: x
// ascending, then y ascending; records equal in both coordinates (-0 and +0
// being equal) end up next to each other in no particular order. The result
// is an order std::sort with sortsBefore could give, reached faster: an
// in-place radix sort on the order-preserving bit patterns of x and y that
// needs no memory beyond a few small tables on the stack.
void sortVertices(HullVertex* vertices, int32_t count);
