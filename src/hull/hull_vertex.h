#pragma once

#include <cstdint>

// One record of the vertex array. The hull is not stored elsewhere: it is the
// cycle formed by the prev/next indices. Orientation is mathematical (x right,
// y up): next walks a hull counter-clockwise, prev clockwise.
struct HullVertex {
    float x;
    float y;
    int32_t prev;  // clockwise neighbour, noLink while unset
    int32_t next;  // counter-clockwise neighbour, noLink while unset
};

inline constexpr int32_t noLink = -1;

// Whether two records stand at the same place (-0 and +0 being one place).
inline bool samePosition(const HullVertex& a, const HullVertex& b) { return a.x == b.x && a.y == b.y; }
