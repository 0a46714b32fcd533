#pragma once

#include <cmath>

#include "hull/float_rules.h"
#include "hull/hull_vertex.h"

// Exact sign of the doubled signed area of the triangle a, b, c: +1 when
// a, b, c turn counter-clockwise (c left of the line directed from a to b),
// -1 when they turn clockwise, 0 when they are exactly collinear. No
// tolerance: this decides which points are corners of the true hull.
// Defined for every finite float, subnormals and values near the float
// limit included; for infinities or NaNs the answer means nothing (0 for
// NaN), but it is always one of -1, 0, +1.
[[gnu::always_inline]] inline int exactOrientation(const HullVertex& a, const HullVertex& b, const HullVertex& c);

namespace orientation_detail {

// Relative error bound of the double evaluation below (Shewchuk's bound for
// orient2d): where |det| reaches it, the sign of det is the exact sign. It
// holds for any double inputs without overflow or underflow, and float
// inputs keep every intermediate value far from both.
inline constexpr double filterBound = (3.0 + 16.0 * 0x1p-53) * 0x1p-53;

// The exact sign from the six products of the expanded determinant, each
// exact in double, summed without error. The coordinates come by value:
// a caller's records then need no address, and can stay in registers on
// the way that does not come here.
int expansionSign(float ax, float ay, float bx, float by, float cx, float cy);

}  // namespace orientation_detail

// Nearly every call is decided in double; only nearly collinear triples take
// the exact sum. Always inlined: the chains and the check call it from
// several places, and a call costs as much as the filter.
inline int exactOrientation(const HullVertex& a, const HullVertex& b, const HullVertex& c) {
    const double left = (double(b.x) - a.x) * (double(c.y) - a.y);
    const double right = (double(b.y) - a.y) * (double(c.x) - a.x);
    const double det = left - right;
    const double bound = orientation_detail::filterBound * (std::fabs(left) + std::fabs(right));
    // The sign as arithmetic: callers meet either sign at random, and a
    // branch on it would be mispredicted half the time.
    const int sign = int(det > bound) - int(det < -bound);
    if (sign != 0) [[likely]] return sign;
    if (bound == 0) return 0;  // both products exactly zero
    return orientation_detail::expansionSign(a.x, a.y, b.x, b.y, c.x, c.y);
}
