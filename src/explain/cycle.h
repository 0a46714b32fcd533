#pragma once

#include <cstdint>
#include <vector>

#include "hull/hull_vertex.h"

// Records of the cycle by next from `start`, at most `bound` of them: a
// range's cycle holds no more records than the range.
inline std::vector<int32_t> cycleOf(const HullVertex* v, int32_t start, int32_t bound) {
    std::vector<int32_t> cycle;
    int32_t at = start;
    do {
        cycle.push_back(at);
        at = v[at].next;
    } while (at != start && at >= 0 && static_cast<int32_t>(cycle.size()) < bound);
    return cycle;
}
