#pragma once

#include "hull/hull_vertex.h"

// Doubled areas below this magnitude (strictly) count as "on the line". It is
// absolute, in squared coordinate units, and does not scale with the figure.
inline constexpr float sideTolerance = 0.00001f;

// Side class of probe against the line directed from leftEnd to rightEnd:
// 0 below (right of it), 1 on, 2 above (left of it). The doubled signed area
// is taken from float differences at leftEnd, the products and their
// difference in double, rounded to float; within the tolerance it is on the
// line, and so is a side that is not a number (differences that overflowed).
inline float sideValue(const HullVertex& leftEnd, const HullVertex& rightEnd, const HullVertex& probe) {
    const float dx = leftEnd.x - rightEnd.x;
    const float dy = leftEnd.y - rightEnd.y;
    const float px = leftEnd.x - probe.x;
    const float py = leftEnd.y - probe.y;
    return static_cast<float>(double(dx) * double(py) - double(dy) * double(px));
}

inline int sideClass(const HullVertex& leftEnd, const HullVertex& rightEnd, const HullVertex& probe) {
    const float side = sideValue(leftEnd, rightEnd, probe);
    // |side| >= tolerance with side > 0 is side >= tolerance, and so on:
    // the same classes as comparing the magnitude first.
    return 1 + (side >= sideTolerance) - (side <= -sideTolerance);
}

// Sides of firstProbe and secondProbe relative to the line directed from
// leftEnd to rightEnd; positive (left of the line) is "above". Returns
// 3 * class(firstSide) + class(secondSide) + 1 with below 0, on 1, above 2,
// so always 1..9.
inline int classifyTangent(const HullVertex* vertices, int32_t leftEnd, int32_t rightEnd, int32_t firstProbe,
                           int32_t secondProbe) {
    const HullVertex& l = vertices[leftEnd];
    const HullVertex& r = vertices[rightEnd];
    return 3 * sideClass(l, r, vertices[firstProbe]) + sideClass(l, r, vertices[secondProbe]) + 1;
}
