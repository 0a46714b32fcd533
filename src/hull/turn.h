#pragma once

#include <cstdint>

#include "hull/float_rules.h"
#include "hull/hull_vertex.h"

// Doubled area of records i, i+1, i+2 below this magnitude counts as a left turn.
inline constexpr float turnTolerance = 0.01f;

// Doubled signed area of records i, i+1, i+2: positive when they turn
// counter-clockwise. Float differences from record i, the products and
// their difference in double, rounded to float.
inline float tripleArea(const HullVertex* vertices, int32_t i) {
    const HullVertex& p0 = vertices[i];
    const HullVertex& p1 = vertices[i + 1];
    const HullVertex& p2 = vertices[i + 2];
    const float ax = p1.x - p0.x;
    const float ay = p1.y - p0.y;
    const float bx = p2.x - p0.x;
    const float by = p2.y - p0.y;
    return static_cast<float>(double(ax) * double(by) - double(bx) * double(ay));
}

// Orientation of records i, i+1, i+2: 1 counter-clockwise or nearly collinear,
// 2 clockwise by at least turnTolerance of doubled area.
int turnOfTriple(const HullVertex* vertices, int32_t i);
