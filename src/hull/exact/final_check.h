#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// The final check of a build: the finished outline against the exact convex
// hull. "Corner" means a strict corner of the true convex hull of the
// records' positions, decided by exactOrientation with no tolerance.

// Whether the outline that next gives from lo is a closed cycle holding,
// by position, every corner of the sorted records lo..hi. Takes scratch
// memory in proportion to the outline and the hull, and frees it.
bool outlineKeepsEveryCorner(const HullVertex* vertices, int32_t lo, int32_t hi);
