#include "hull/build.h"

#include <cmath>

#include "hull/build_observed.h"

int compareVertices(const HullVertex& a, const HullVertex& b) {
    if (a.x > b.x) return 1;
    if (a.x == b.x && a.y > b.y) return 1;
    return -1;
}

int turnOfTriple(const HullVertex* vertices, int32_t i) {
    const float cross = tripleArea(vertices, i);
    if (std::fabs(cross) < turnTolerance) return 1;
    return cross >= 0 ? 1 : 2;
}

template void buildHullObserved<NoObserver>(HullVertex*, int32_t, int32_t, NoObserver&);

void buildHullByWalk(HullVertex* vertices, int32_t lo, int32_t hi) {
    NoObserver none;
    build_detail::buildByWalk(vertices, lo, hi, none);
}

void buildHull(HullVertex* vertices, int32_t lo, int32_t hi) {
    NoObserver none;
    buildHullObserved(vertices, lo, hi, none);
}
