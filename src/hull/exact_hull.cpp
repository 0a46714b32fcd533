#include "hull/exact_hull.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "hull/build.h"
#include "hull/orientation.h"

namespace {

bool samePosition(const HullVertex& a, const HullVertex& b) { return a.x == b.x && a.y == b.y; }

// The records of the outline by next from lo, or none when next does not
// lead back to lo within lo..hi, passing hi, with prev the reverse of every
// link on the way. At most hi - lo + 1 steps.
std::vector<int32_t> closedOutline(const HullVertex* v, int32_t lo, int32_t hi) {
    std::vector<int32_t> outline;
    bool passedHi = false;
    for (int32_t at = lo, left = hi - lo + 1; left > 0; --left) {
        outline.push_back(at);
        const int32_t to = v[at].next;
        if (to < lo || to > hi || v[to].prev != at) break;
        if (to == lo) {
            if (passedHi) return outline;
            break;
        }
        passedHi = passedHi || to == hi;
        at = to;
    }
    return {};
}

}  // namespace

void linkExactHull(HullVertex* v, int32_t lo, int32_t hi) {
    // Andrew's monotone chain over the sorted range. A record strictly below
    // the line from lo to hi can be a corner only of the lower chain, one
    // strictly above only of the upper, one on it of neither; so each record
    // goes through one chain at most. Each chain pops what does not turn
    // strictly its way, so points on an edge leave it, and a copy of the top
    // takes its place: the last copy of a corner stays.
    //
    // The stacks are the links themselves. On the lower chain prev leads down
    // the stack and next up it, on the upper chain the other way round, which
    // is counter-clockwise on both: a record pushed sets its own link down
    // and the link up of the record it lands on, so when hi is pushed on
    // both, the final chains are linked both ways and close through lo and
    // hi. Records popped or never pushed keep links to records in the range.
    // The two chains share one code path, told apart by an index rather than
    // a branch: which one a record joins is as good as random.
    static constexpr int32_t HullVertex::*link[2] = {&HullVertex::prev, &HullVertex::next};
    // Each chain keeps its top two records at hand, so a step of it waits
    // for no load but the new record's.
    struct Chain {
        int32_t top;
        HullVertex topRecord;
        HullVertex belowRecord;  // the record under the top, when the top is not lo
    };
    Chain chains[2] = {{lo, v[lo], v[lo]}, {lo, v[lo], v[lo]}};
    const auto push = [&](int32_t i, int chain) {
        int32_t HullVertex::*const down = link[chain];
        int32_t HullVertex::*const up = link[1 - chain];
        const int turn = chain == 0 ? 1 : -1;  // left turns on the lower chain, right on the upper
        Chain& c = chains[chain];
        const HullVertex& record = v[i];
        const auto pop = [&] {
            c.top = c.topRecord.*down;
            c.topRecord = c.belowRecord;
            if (c.top != lo) c.belowRecord = v[c.belowRecord.*down];
        };
        if (c.top != lo && samePosition(c.topRecord, record)) {
            pop();
        } else {
            while (c.top != lo && turn * exactOrientation(c.belowRecord, c.topRecord, record) <= 0) pop();
        }
        v[i].*down = c.top;
        v[c.top].*up = i;
        c.belowRecord = c.topRecord;
        c.topRecord = v[i];
        c.top = i;
    };
    const HullVertex& first = v[lo];
    const HullVertex& last = v[hi];
    for (int32_t i = lo + 1; i < hi; ++i) {
        const int side = exactOrientation(first, last, v[i]);
        v[i].prev = v[i].next = lo;
        if (side != 0) push(i, side > 0);
    }
    push(hi, 0);
    push(hi, 1);
}

namespace {

bool isFinite(const HullVertex& r) { return std::isfinite(r.x) && std::isfinite(r.y); }

// Andrew's monotone chain on scratch stacks, over records fed in sorted order.
class MonotoneChain {
public:
    explicit MonotoneChain(const HullVertex* v) : v_(v) {}

    void add(int32_t i) {
        while (lower_.size() >= 2 && exactOrientation(v_[lower_[lower_.size() - 2]], v_[lower_.back()], v_[i]) <= 0)
            lower_.pop_back();
        while (upper_.size() >= 2 && exactOrientation(v_[upper_[upper_.size() - 2]], v_[upper_.back()], v_[i]) >= 0)
            upper_.pop_back();
        lower_.push_back(i);
        upper_.push_back(i);
    }

    // The corners counter-clockwise from the first record added; one or two
    // when all records lie at one point or on one line.
    std::vector<int32_t> corners() const {
        std::vector<int32_t> polygon(lower_);
        if (upper_.size() > 2) polygon.insert(polygon.end(), upper_.rbegin() + 1, upper_.rend() - 1);
        if (polygon.size() == 2 && samePosition(v_[polygon[0]], v_[polygon[1]])) polygon.pop_back();
        return polygon;
    }

    // The two chains from the first record added to the last, in record
    // order; one record when all lie at one point.
    std::vector<int32_t> lowerChain() const { return collapsed(lower_); }
    std::vector<int32_t> upperChain() const { return collapsed(upper_); }

private:
    std::vector<int32_t> collapsed(const std::vector<int32_t>& chain) const {
        if (chain.size() == 2 && samePosition(v_[chain[0]], v_[chain[1]])) return {chain[0]};
        return chain;
    }

    const HullVertex* v_;
    std::vector<int32_t> lower_;
    std::vector<int32_t> upper_;
};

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

// Whether record i lies inside or on the convex polygon whose lower and
// upper chains (both from its first to its last record, in record order)
// are given; `at` is where the previous, smaller, record was found on each
// chain, so one sweep in record order costs two orientations per record.
class PolygonSweep {
public:
    PolygonSweep(const HullVertex* v, std::vector<int32_t> lower, std::vector<int32_t> upper)
        : v_(v), lower_(std::move(lower)), upper_(std::move(upper)) {}

    bool holds(int32_t i) {
        const HullVertex& p = v_[i];
        // beyond the polygon's last record in record order: only its copies are on it
        if (i > lower_.back()) return samePosition(p, v_[lower_.back()]);
        if (lower_.size() == 1) return samePosition(p, v_[lower_[0]]);
        while (lower_[atLower_ + 1] < i) ++atLower_;
        while (upper_[atUpper_ + 1] < i) ++atUpper_;
        return exactOrientation(v_[lower_[atLower_]], v_[lower_[atLower_ + 1]], p) >= 0 &&
               exactOrientation(v_[upper_[atUpper_]], v_[upper_[atUpper_ + 1]], p) <= 0;
    }

private:
    const HullVertex* v_;
    std::vector<int32_t> lower_;
    std::vector<int32_t> upper_;
    size_t atLower_ = 0;
    size_t atUpper_ = 0;
};

}  // namespace

bool outlineKeepsEveryCorner(const HullVertex* v, int32_t lo, int32_t hi) {
    if (hi <= lo) return true;
    std::vector<int32_t> outline = closedOutline(v, lo, hi);
    if (outline.empty()) return false;
    // Record order is position order, so the sorted outline is in the order
    // the monotone chain needs.
    std::sort(outline.begin(), outline.end());
    for (int32_t i : outline)
        if (!isFinite(v[i])) return true;  // without finite coordinates there are no corners to hold

    // The outline holds every corner exactly when its own hull, which lies
    // inside the true hull, holds every record: then the two hulls are one.
    MonotoneChain chain(v);
    for (int32_t i : outline) chain.add(i);
    const std::vector<int32_t> polygon = chain.corners();
    // Records strictly inside a box inside that hull need no look.
    const Box box = boxInside(v, polygon);
    PolygonSweep sweep(v, chain.lowerChain(), chain.upperChain());
    const auto look = [&](int32_t i) {
        if (!isFinite(v[i])) return 1;  // no corners to hold: the outline stays
        return sweep.holds(i) ? 0 : -1;
    };
    // Records are in x order: those within the box's x range are one stretch,
    // and there only y needs a test.
    int32_t i = lo;
    for (; i <= hi && !(v[i].x > box.x0); ++i)
        if (const int seen = look(i)) return seen > 0;
    for (; i <= hi && v[i].x < box.x1; ++i) {
        const float y = v[i].y;
        if (y > box.y0 && y < box.y1) continue;
        if (const int seen = look(i)) return seen > 0;
    }
    for (; i <= hi; ++i)
        if (const int seen = look(i)) return seen > 0;
    return true;
}
