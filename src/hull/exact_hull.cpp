#include "hull/exact_hull.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "hull/cycle.h"
#include "hull/exact_orientation.h"

namespace {

// Where the two chains' stacks live: in the records' own links, which then
// hold the finished chains. On the lower chain (0) prev leads down the stack
// and next up it, on the upper chain (1) the other way round, which is
// counter-clockwise on both: a record pushed sets its own link down and the
// link up of the record it lands on.
class LinkStacks {
public:
    static void push(HullVertex* v, int chain, int32_t top, int32_t i) {
        v[i].*links[chain] = top;
        v[top].*links[1 - chain] = i;
    }
    // The record under the top, given the top's record as pushed; popping
    // leaves the popped record's links as they are.
    static int32_t under(int chain, const HullVertex& topRecord) { return topRecord.*links[chain]; }
    static int32_t pop(int chain, const HullVertex& topRecord) { return topRecord.*links[chain]; }

private:
    static constexpr int32_t HullVertex::*links[2] = {&HullVertex::prev, &HullVertex::next};
};

// Where the two chains' stacks live for a check that must not touch the
// links: scratch vectors, bottom first.
class VectorStacks {
public:
    explicit VectorStacks(int32_t bottom) : items_{{bottom}, {bottom}} {}

    void push(const HullVertex*, int chain, int32_t, int32_t i) { items_[chain].push_back(i); }
    int32_t under(int chain, const HullVertex&) const { return items_[chain][items_[chain].size() - 2]; }
    int32_t pop(int chain, const HullVertex&) {
        items_[chain].pop_back();
        return items_[chain].back();
    }
    std::vector<int32_t>& items(int chain) { return items_[chain]; }

private:
    std::vector<int32_t> items_[2];
};

// The two chains of Andrew's monotone chain, lower (0) and upper (1), from
// the first record of a sorted run. Each pops what does not turn strictly
// its way, so points on an edge leave it, and a copy of the top takes its
// place: the last copy of a corner stays. Each keeps its top two records at
// hand, so a step of it waits for no load but the new record's.
//
// The chains are told apart by an index passed to each step rather than
// kept in each chain, and their turn follows from it: so it stays in a
// register, as does everything a step derives from it.
template <typename Stacks>
class MonotoneChains {
public:
    MonotoneChains(const HullVertex* v, int32_t bottom, Stacks stacks)
        : stacks_(std::move(stacks)), tops_{{bottom, v[bottom], v[bottom]}, {bottom, v[bottom], v[bottom]}} {}

    // Record i of v on the given chain, which starts at record `bottom`.
    // Always inlined, as is the pop: a call would hand the chains' address
    // to the callee, and the caller would then have to assume every write
    // through v may change them.
    template <typename Vertex>
    [[gnu::always_inline]] void add(Vertex* v, int32_t bottom, int32_t i, int chain) {
        const int turn = chain == 0 ? 1 : -1;  // left turns on the lower chain, right on the upper
        Top& c = tops_[chain];
        const HullVertex& record = v[i];
        if (c.top != bottom && samePosition(c.topRecord, record)) {
            pop(v, bottom, chain);
        } else {
            while (c.top != bottom && turn * exactOrientation(c.belowRecord, c.topRecord, record) <= 0)
                pop(v, bottom, chain);
        }
        stacks_.push(v, chain, c.top, i);
        c.belowRecord = c.topRecord;
        c.topRecord = v[i];
        c.top = i;
    }

    Stacks& stacks() { return stacks_; }

private:
    [[gnu::always_inline]] void pop(const HullVertex* v, int32_t bottom, int chain) {
        Top& c = tops_[chain];
        c.top = stacks_.pop(chain, c.topRecord);
        c.topRecord = c.belowRecord;
        if (c.top != bottom) c.belowRecord = v[stacks_.under(chain, c.topRecord)];
    }

    struct Top {
        int32_t top;
        HullVertex topRecord;
        HullVertex belowRecord;  // the record under the top, when the top is not the bottom
    };

    Stacks stacks_;
    Top tops_[2];
};

// The records lo + 1 .. hi - 1 of a range, for a range-for.
struct InnerRecords {
    struct Iterator {
        int32_t at;
        int32_t operator*() const { return at; }
        Iterator& operator++() {
            ++at;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return at != other.at; }
    };
    int32_t lo;
    int32_t hi;
    Iterator begin() const { return {lo + 1}; }
    Iterator end() const { return {hi > lo ? hi : lo + 1}; }
};

// The exact hull's two chains over sorted records: `first`, the `middle`
// ones in order, then `last`. A record strictly below the line from first
// to last can be a corner only of the lower chain, one strictly above only
// of the upper, one on it of neither; so each record goes through one chain
// at most. The two chains share one code path, told apart by an index
// rather than a branch: which one a record joins is as good as random. Both
// end on last. `meet` sees each middle record before it goes anywhere.
// The chains live here rather than with the caller: no pointer to them
// leaves, so the compiler knows the writes through v leave them alone and
// need not reload them after each one.
template <typename Vertex, typename Stacks, typename Records, typename Meet>
Stacks monotoneChains(Vertex* v, int32_t first, int32_t last, const Records& middle, Stacks stacks, Meet meet) {
    MonotoneChains<Stacks> chains(v, first, std::move(stacks));
    const HullVertex& from = v[first];
    const HullVertex& to = v[last];
    for (const int32_t i : middle) {
        const int side = exactOrientation(from, to, v[i]);
        meet(i);
        if (side != 0) chains.add(v, first, i, side > 0);
    }
    chains.add(v, first, last, 0);
    chains.add(v, first, last, 1);
    return std::move(chains.stacks());
}

}  // namespace

void linkExactHull(HullVertex* v, int32_t lo, int32_t hi) {
    // The chains run through the links, so when hi is pushed on both they
    // are linked both ways and close through lo and hi. Records popped or
    // never pushed keep links to records in the range.
    monotoneChains(v, lo, hi, InnerRecords{lo, hi}, LinkStacks{}, [v, lo](int32_t i) { v[i].prev = v[i].next = lo; });
}

namespace {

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
    VectorStacks stacks =
        monotoneChains(v, first, last, std::span(sorted).subspan(1, sorted.size() - 2), VectorStacks(first), [](int32_t) {});
    Chains hull{std::move(stacks.items(0)), std::move(stacks.items(1))};
    if (samePosition(v[first], v[last])) hull = Chains{{first}, {first}};
    return hull;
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
