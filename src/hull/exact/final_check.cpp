#include "hull/exact/final_check.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include "hull/cycle.h"
#include "hull/exact/exact_orientation.h"
#include "hull/exact/monotone_chain.h"

namespace {

using monotone_chain::Chain;

// The stack of one chain for a check that must not touch the links: a
// scratch vector, bottom first.
class VectorStack {
public:
    explicit VectorStack(int32_t bottom) : items_{bottom} {}

    void push(const HullVertex*, int32_t, int32_t i) { items_.push_back(i); }
    void pop() { items_.pop_back(); }
    int32_t under(const HullVertex*, int32_t) const { return items_[items_.size() - 2]; }
    std::vector<int32_t>& items() { return items_; }

private:
    std::vector<int32_t> items_;
};

bool isFinite(const HullVertex& r) { return std::isfinite(r.x) && std::isfinite(r.y); }

// The records of the outline by next from lo in record order (which is
// position order), or none when next does not lead back to lo within lo..hi,
// passing hi, with prev the reverse of every link on the way.
std::vector<int32_t> collectOutline(const HullVertex* v, int32_t lo, int32_t hi) {
    std::vector<int32_t> outline;
    for (const int32_t at : NextWalk::cycle(v, lo, lo, hi)) {
        const int32_t to = v[at].next;
        if (to < lo || to > hi || v[to].prev != at) return {};
        outline.push_back(at);
    }
    if (v[outline.back()].next != lo) return {};
    std::sort(outline.begin(), outline.end());
    if (outline.back() != hi) return {};
    return outline;
}

// The exact hull of some records as its lower and upper chain, each from the
// first record to the last in record order; one record each when all lie at
// one point.
struct Chains {
    std::vector<int32_t> lower;
    std::vector<int32_t> upper;
};

// The exact hull of sorted records (lo first, hi last).
Chains hullOf(const HullVertex* v, const std::vector<int32_t>& sorted) {
    const int32_t first = sorted.front();
    const int32_t last = sorted.back();
    Chain<1, VectorStack> lower(v, first, VectorStack(first));
    Chain<-1, VectorStack> upper(v, first, VectorStack(first));
    for (const int32_t i : std::span(sorted).subspan(1, sorted.size() - 2)) {
        const int side = exactOrientation(v[first], v[last], v[i]);
        if (side < 0) lower.add(v, i);
        if (side > 0) upper.add(v, i);
    }
    lower.add(v, last);
    upper.add(v, last);
    if (samePosition(v[first], v[last])) return Chains{{first}, {first}};
    return Chains{std::move(lower.stack().items()), std::move(upper.stack().items())};
}

// The corners counter-clockwise from the first record; one or two when all
// records lie at one point or on one line.
std::vector<int32_t> cornersOf(const Chains& hull) {
    std::vector<int32_t> polygon(hull.lower);
    if (hull.upper.size() > 2) polygon.insert(polygon.end(), hull.upper.rbegin() + 1, hull.upper.rend() - 1);
    return polygon;
}

// Whether q lies inside or on the convex polygon (counter-clockwise corners).
bool insideOrOn(const HullVertex* v, const std::vector<int32_t>& polygon, const HullVertex& q) {
    for (size_t k = 0; k < polygon.size(); ++k) {
        const HullVertex& a = v[polygon[k]];
        const HullVertex& b = v[polygon[(k + 1) % polygon.size()]];
        if (exactOrientation(a, b, q) < 0) return false;
    }
    return true;
}

// An axis-parallel box inside a convex polygon; records strictly inside it
// cannot be corners of anything that contains the polygon. Empty (low above
// high) when none of the tried boxes fits.
struct Box {
    float x0 = 1, x1 = 0, y0 = 1, y1 = 0;
};

Box boxInside(const HullVertex* v, const std::vector<int32_t>& polygon) {
    if (polygon.size() < 3) return Box{};
    float xMin = v[polygon[0]].x, xMax = xMin, yMin = v[polygon[0]].y, yMax = yMin;
    for (int32_t i : polygon) {
        xMin = std::min(xMin, v[i].x);
        xMax = std::max(xMax, v[i].x);
        yMin = std::min(yMin, v[i].y);
        yMax = std::max(yMax, v[i].y);
    }
    // The polygon's bounding box shrunk by a margin on each side, the
    // thinnest that fits: nearly all of a square's hull, half of a disc's.
    for (const double margin : {1.0 / 64, 1.0 / 16, 1.0 / 8, 0.15, 0.25}) {
        const double w = double(xMax) - xMin;
        const double h = double(yMax) - yMin;
        const Box box{float(xMin + margin * w), float(xMax - margin * w), float(yMin + margin * h),
                      float(yMax - margin * h)};
        if (!(box.x0 < box.x1 && box.y0 < box.y1)) continue;
        const HullVertex corners[4] = {{box.x0, box.y0, noLink, noLink},
                                       {box.x1, box.y0, noLink, noLink},
                                       {box.x1, box.y1, noLink, noLink},
                                       {box.x0, box.y1, noLink, noLink}};
        if (std::all_of(std::begin(corners), std::end(corners),
                        [&](const HullVertex& q) { return insideOrOn(v, polygon, q); }))
            return box;
    }
    return Box{};
}

// Whether record i lies inside or on the hull given by its chains; `at` is
// where the previous, smaller, record was found on each chain, so one sweep
// in record order costs two orientations per record.
class PolygonSweep {
public:
    PolygonSweep(const HullVertex* v, const Chains& hull) : v_(v), lower_(hull.lower), upper_(hull.upper) {}

    bool holds(int32_t i) {
        const HullVertex& p = v_[i];
        // beyond the hull's last record in record order: only its copies are on it
        if (i > lower_.back()) return samePosition(p, v_[lower_.back()]);
        if (lower_.size() == 1) return samePosition(p, v_[lower_[0]]);
        while (lower_[atLower_ + 1] < i) ++atLower_;
        while (upper_[atUpper_ + 1] < i) ++atUpper_;
        return exactOrientation(v_[lower_[atLower_]], v_[lower_[atLower_ + 1]], p) >= 0 &&
               exactOrientation(v_[upper_[atUpper_]], v_[upper_[atUpper_ + 1]], p) <= 0;
    }

private:
    const HullVertex* v_;
    const std::vector<int32_t>& lower_;
    const std::vector<int32_t>& upper_;
    size_t atLower_ = 0;
    size_t atUpper_ = 0;
};

// Whether every record of lo..hi lies inside or on the hull. A record that
// is not finite has no position a corner could take: it passes. Records
// strictly inside a box inside the hull need no look; records are in x
// order, so those within the box's stretch of x are one run, and there
// only y needs a test.
bool everyRecordInside(const HullVertex* v, int32_t lo, int32_t hi, const Chains& hull) {
    const Box box = boxInside(v, cornersOf(hull));
    PolygonSweep sweep(v, hull);
    const auto inside = [&](int32_t i) { return !isFinite(v[i]) || sweep.holds(i); };
    const HullVertex* const end = v + hi + 1;
    const auto boxBegin = int32_t(std::partition_point(v + lo, end, [&](const HullVertex& r) { return r.x <= box.x0; }) - v);
    const auto boxEnd = int32_t(std::partition_point(v + boxBegin, end, [&](const HullVertex& r) { return r.x < box.x1; }) - v);
    for (int32_t i = lo; i < boxBegin; ++i)
        if (!inside(i)) return false;
    for (int32_t i = boxBegin; i < boxEnd; ++i) {
        const float y = v[i].y;
        if (y > box.y0 && y < box.y1) continue;
        if (!inside(i)) return false;
    }
    for (int32_t i = boxEnd; i <= hi; ++i)
        if (!inside(i)) return false;
    return true;
}

}  // namespace

bool outlineKeepsEveryCorner(const HullVertex* v, int32_t lo, int32_t hi) {
    if (hi <= lo) return true;
    const std::vector<int32_t> outline = collectOutline(v, lo, hi);
    if (outline.empty()) return false;
    // The outline holds every corner exactly when its own hull, which lies
    // inside the true hull, holds every record: then the two hulls are one.
    return everyRecordInside(v, lo, hi, hullOf(v, outline));
}
