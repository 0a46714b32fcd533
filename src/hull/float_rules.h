#pragma once

#include <cfloat>

// The hull's tests round each difference, product and sum to its own type,
// as the tolerances and the exact orientation's error-free sums assume. A
// build that reassociates or keeps wider intermediates gives other sides.
// (Fused multiply-adds are kept off by -ffp-contract=off, which the hull
// target passes on to everything that includes its headers.)
#if defined(__FAST_MATH__)
#error "the hull's arithmetic needs IEEE rounding: build it without -ffast-math"
#endif
static_assert(FLT_EVAL_METHOD == 0, "the hull's arithmetic needs float and double evaluated in their own precision");
