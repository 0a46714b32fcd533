#include "hull/build.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "hull/join.h"

int compareVertices(const HullVertex& a, const HullVertex& b) {
    if (a.x > b.x) return 1;
    if (a.x == b.x && a.y > b.y) return 1;
    return -1;
}

namespace {

// Maps a float to an unsigned key in the same order: -0 and +0 give the same
// key, and every NaN the same key above +infinity.
uint32_t orderKey(float value) {
    if (std::isnan(value)) return UINT32_MAX;
    if (value == 0) value = 0;  // folds -0 into +0
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

}  // namespace

void sortVertices(HullVertex* vertices, int32_t count) {
    std::sort(vertices, vertices + count, [](const HullVertex& a, const HullVertex& b) {
        const uint32_t ax = orderKey(a.x);
        const uint32_t bx = orderKey(b.x);
        return ax < bx || (ax == bx && orderKey(a.y) < orderKey(b.y));
    });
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

}  // namespace

void buildHull(HullVertex* vertices, int32_t lo, int32_t hi) {
    const int32_t d = hi - lo;
    if (d == 1) {
        linkPair(vertices, lo, hi);
    } else if (d == 2) {
        linkTriple(vertices, lo);
    } else if (d > 2) {
        const int32_t mid = lo + (hi - lo) / 2;  // floor of (lo + hi) / 2, without overflow: the left half gets the larger share
        buildHull(vertices, lo, mid);
        buildHull(vertices, mid + 1, hi);
        joinHulls(vertices, lo, hi);
    }
    // fewer than two records: there is no hull to link; the caller decides
}
