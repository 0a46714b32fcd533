#pragma once

#include "hull/hull_vertex.h"

// Doubled areas below this magnitude (strictly) count as "on the line". It is
// absolute, in squared coordinate units, and does not scale with the figure.
inline constexpr float sideTolerance = 0.00001f;

// Sides of firstProbe and secondProbe relative to the line directed from
// leftEnd to rightEnd; positive (left of the line) is "above". Returns
// 3 * class(firstSide) + class(secondSide) + 1 with below 0, on 1, above 2,
// so always 1..9: a side value that is not a number (differences overflowed
// the float range) counts as on the line.
int classifyTangent(const HullVertex* vertices, int32_t leftEnd, int32_t rightEnd,
                    int32_t firstProbe, int32_t secondProbe);
