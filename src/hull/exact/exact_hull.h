#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"
// The final check against this exact hull comes with it: whoever links
// with the one uses the other.
#include "hull/exact/final_check.h"

// The exact convex hull, for where the tangent walk cannot be trusted.
// "Corner" means a strict corner of the true convex hull of the records'
// positions, decided by exactOrientation with no tolerance.

// Links the sorted records lo..hi as their exact convex hull: the corners
// only, next counter-clockwise from lo, prev its reverse, through lo and hi
// themselves (of copies of another corner, the last one in the range).
// When the range lies on one line or at one point, lo and hi are linked only
// to each other. Records off the hull are left with links inside the range
// that no cycle leads to. Allocates nothing: the monotone chain's two stacks
// run through the records' own prev and next.
void linkExactHull(HullVertex* vertices, int32_t lo, int32_t hi);
