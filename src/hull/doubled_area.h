#pragma once

#include "hull/float_rules.h"
#include "hull/hull_vertex.h"

// Twice the signed area of the triangle a, b, c: positive when a, b, c turn
// counter-clockwise (c left of the line directed from a to b). The walk's
// one side test: float differences taken at a, their two products and the
// products' difference in double, the result rounded to float. The
// tolerances of the base case and of the tangent classification are set
// against exactly this rounding.
inline float doubledArea(const HullVertex& a, const HullVertex& b, const HullVertex& c) {
    const float bx = b.x - a.x;
    const float by = b.y - a.y;
    const float cx = c.x - a.x;
    const float cy = c.y - a.y;
    return static_cast<float>(double(bx) * double(cy) - double(cx) * double(by));
}
