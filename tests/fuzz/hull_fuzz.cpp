// Arbitrary bytes as points, every float bit pattern included: sorting,
// building and walking the hull must end, and leave one closed cycle through
// record 0 with prev the reverse of next, visiting each record at most once.
// With finite coordinates the cycle must also hold, by position, every
// corner of the exact hull.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <cmath>

#include "hull/build.h"
#include "hull/sort.h"
#include "support/exact_reference.h"

namespace {

// Decodes records led by a control byte, so that duplicates, shared
// coordinates and small grids, where the hull's degenerate cases live, are
// common rather than astronomically rare.
std::vector<HullVertex> decode(const uint8_t* data, size_t size) {
    std::vector<HullVertex> points;
    size_t at = 0;
    auto take = [&](void* out, size_t n) {
        if (at + n > size) return false;
        std::memcpy(out, data + at, n);
        at += n;
        return true;
    };
    uint8_t control = 0;
    while (points.size() < 4096 && take(&control, 1)) {
        HullVertex v{0, 0, noLink, noLink};
        switch (control % 4) {
            case 0:  // raw bits
                if (!take(&v.x, 4) || !take(&v.y, 4)) return points;
                break;
            case 1: {  // a copy of an earlier point
                uint8_t back = 0;
                if (points.empty() || !take(&back, 1)) continue;
                v = points[points.size() - 1 - back % points.size()];
                break;
            }
            case 2: {  // a small grid
                int8_t gx = 0;
                int8_t gy = 0;
                if (!take(&gx, 1) || !take(&gy, 1)) return points;
                v.x = gx;
                v.y = gy;
                break;
            }
            default: {  // a new x on an earlier point's y
                if (points.empty() || !take(&v.x, 4)) continue;
                v.y = points[control % points.size()].y;
                break;
            }
        }
        points.push_back(v);
    }
    return points;
}

void fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

// The records of the outline, checking it is one closed cycle on the way.
std::vector<int32_t> checkedOutline(const std::vector<HullVertex>& v) {
    const int32_t n = int32_t(v.size());
    std::vector<bool> seen(v.size(), false);
    std::vector<int32_t> outline;
    int32_t at = 0;
    for (int32_t steps = 0;; ++steps) {
        if (steps > n) fail("outline longer than the input");
        if (seen[at]) fail("outline visits a record twice before closing");
        seen[at] = true;
        outline.push_back(at);
        const int32_t to = v[at].next;
        if (to < 0 || to >= n) fail("next out of range");
        if (v[to].prev != at) fail("prev is not the reverse of next");
        at = to;
        if (at == 0) return outline;
    }
}

void checkCorners(const std::vector<HullVertex>& v, const std::vector<int32_t>& outline) {
    for (const HullVertex& r : v)
        if (!std::isfinite(r.x) || !std::isfinite(r.y)) return;
    for (const auto& corner : exact_reference::hullCorners(v.data(), int32_t(v.size()))) {
        bool found = false;
        for (int32_t i : outline) found = found || (v[i].x == corner.first && v[i].y == corner.second);
        if (!found) fail("a corner of the exact hull is not on the outline");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<HullVertex> v = decode(data, size);
    if (v.size() < 2) return 0;
    sortVertices(v.data(), int32_t(v.size()));
    buildHull(v.data(), 0, int32_t(v.size()) - 1);
    checkCorners(v, checkedOutline(v));
    return 0;
}
