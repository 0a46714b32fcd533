#include "hull/build.h"

#include <cmath>

#include "hull/exact_hull.h"
#include "hull/join.h"
#include "hull/trace.h"

int compareVertices(const HullVertex& a, const HullVertex& b) {
    if (a.x > b.x) return 1;
    if (a.x == b.x && a.y > b.y) return 1;
    return -1;
}

int turnOfTriple(const HullVertex* vertices, int32_t i) {
    const HullVertex& p0 = vertices[i];
    const HullVertex& p1 = vertices[i + 1];
    const HullVertex& p2 = vertices[i + 2];
    const float ax = p1.x - p0.x;
    const float ay = p1.y - p0.y;
    const float bx = p2.x - p0.x;
    const float by = p2.y - p0.y;
    const float cross = static_cast<float>(double(ax) * double(by) - double(bx) * double(ay));
    if (std::fabs(cross) < turnTolerance) return 1;
    return cross >= 0 ? 1 : 2;
}

namespace {

// two records: each is the other's prev and next
void linkPair(HullVertex* v, int32_t a, int32_t b) {
    v[a].prev = v[a].next = b;
    v[b].prev = v[b].next = a;
}

// three records: a cycle whose next runs counter-clockwise
void linkTriple(HullVertex* v, int32_t lo) {
    const int32_t m = lo + 1;
    const int32_t hi = lo + 2;
    if (turnOfTriple(v, lo) == 1) {
        v[lo].next = m;  v[m].next = hi; v[hi].next = lo;
        v[lo].prev = hi; v[m].prev = lo; v[hi].prev = m;
    } else {
        v[lo].next = hi; v[hi].next = m; v[m].next = lo;
        v[lo].prev = m;  v[m].prev = hi; v[hi].prev = lo;
    }
}

void buildRange(HullVertex* vertices, int32_t lo, int32_t hi) {
    const int32_t d = hi - lo;
    if (d == 1) {
        linkPair(vertices, lo, hi);
    } else if (d == 2) {
        linkTriple(vertices, lo);
    } else if (d > 2) {
        // floor of (lo + hi) / 2, without overflow: the left half gets the larger share
        const int32_t mid = lo + (hi - lo) / 2;
        buildRange(vertices, lo, mid);
        buildRange(vertices, mid + 1, hi);
        joinHulls(vertices, lo, hi);
    }
    // fewer than two records: there is no hull to link; the caller decides
}

}  // namespace

void buildHullByWalk(HullVertex* vertices, int32_t lo, int32_t hi) {
    const TraceFlush flush;
    buildRange(vertices, lo, hi);
}

void buildHull(HullVertex* vertices, int32_t lo, int32_t hi) {
    buildHullByWalk(vertices, lo, hi);
    // Every join closed, but within its tolerances the walk can still cut off
    // a corner of the true hull; then the outline is the exact hull instead.
    if (hi > lo && !outlineKeepsEveryCorner(vertices, lo, hi)) linkExactHull(vertices, lo, hi);
}
