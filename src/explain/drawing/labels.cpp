/*
 * Finds room for text labels beside marks and builds the text for runs of records. A candidate
 * spot becomes a box, which is tested against the bounds, the boxes of records, earlier labels and
 * the blocked lines. Each placed label's box joins taken_, so the order of calls matters: records
 * and lines must be known before the labels that should avoid them.
 */
#include "explain/drawing/labels.h"

#include <algorithm>
#include <cmath>

// y is the baseline: at (10, 20) with 2 characters and size 10 the box runs from 9 to 24.2 across
// and from 11 to 23 down.
Rect labelBox(double x, double y, int32_t characters, double fontSize) {
    // sans-serif digits are 0.64 em wide at most, ascend 0.76 em and descend
    // none; a pixel more on every side keeps neighbours apart when drawn
    constexpr double pad = 1;
    return Rect{x - pad, y - 0.8 * fontSize - pad, x + 0.66 * fontSize * characters + pad, y + 0.2 * fontSize + pad};
}

namespace {

// Whether the stretch from (x1, y1) to (x2, y2) enters `box`: the stretch
// clipped to the box's slab in x, then in y, leaves something.
bool crosses(const Rect& box, double x1, double y1, double x2, double y2) {
    double from = 0;
    double to = 1;
    const auto clip = [&](double start, double delta, double low, double high) {
        // A stretch parallel to the slab can't be divided by delta; it lies wholly inside or
        // outside.
        if (delta == 0) return start > low && start < high;
        double a = (low - start) / delta;
        double b = (high - start) / delta;
        if (a > b) std::swap(a, b);
        from = std::max(from, a);
        to = std::min(to, b);
        // Strict, so touching an edge does not count as entering. A stretch from 0 to 10 against a
        // slab from 4 to 6 leaves 0.4 to 0.6.
        return from < to;
    };
    return clip(x1, x2 - x1, box.left, box.right) && clip(y1, y2 - y1, box.top, box.bottom);
}

}  // namespace

void LabelPlacer::blockLine(double x1, double y1, double x2, double y2, double halfWidth) {
    if (std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2))
        lines_.push_back(Line{x1, y1, x2, y2, halfWidth});
}

bool LabelPlacer::inside(const Rect& box) const {
    return box.left >= bounds_.left && box.right <= bounds_.right && box.top >= bounds_.top && box.bottom <= bounds_.bottom;
}

bool LabelPlacer::free(const Rect& box, Covering covering) const {
    if (!inside(box)) return false;
    if (covering == Covering::anything) return true;
    if (covering == Covering::nothing)
        for (const Rect& other : records_)
            if (box.overlaps(other)) return false;
    for (const Rect& other : taken_)
        if (box.overlaps(other)) return false;
    for (const Line& line : lines_) {
        // Widening the box by the half width lets the line be tested as if it had no thickness.
        const Rect wide{box.left - line.halfWidth, box.top - line.halfWidth, box.right + line.halfWidth, box.bottom + line.halfWidth};
        if (crosses(wide, line.x1, line.y1, line.x2, line.y2)) return false;
    }
    return true;
}

std::optional<LabelSpot> LabelPlacer::place(double x, double y, double gap, int32_t characters) {
    return placeAt(x, y, gap, characters, Covering::nothing);
}

LabelSpot LabelPlacer::placeSurely(double x, double y, double gap, int32_t characters) {
    // A gap of 5 tries 5, 10, 15 and 20 clear of everything, then the same four over records,
    // before covering anything at 5.
    for (const Covering covering : {Covering::nothing, Covering::records})
        for (int ring = 1; ring <= 4; ++ring)
            if (const auto spot = placeAt(x, y, gap * ring, characters, covering)) return *spot;
    if (const auto spot = placeAt(x, y, gap, characters, Covering::anything)) return *spot;
    // nowhere inside the bounds: beside the mark all the same
    const LabelSpot spot{x + gap, y - gap};
    // Taken even outside the bounds, so later labels looking for free room avoid it.
    taken_.push_back(labelBox(spot.x, spot.y, characters, fontSize_));
    return spot;
}

std::optional<LabelSpot> LabelPlacer::placeAt(double x, double y, double gap, int32_t characters, Covering covering) {
    const double width = 0.66 * fontSize_ * characters;
    // Added to spots below the mark, since y is the baseline: the text's top, not its foot, must
    // clear the gap.
    const double ascent = 0.8 * fontSize_;
    // above right first, where the eye looks for a point's name; then the
    // other corners, then the four sides
    const LabelSpot spots[] = {
        {x + gap, y - gap},
        {x + gap, y + gap + ascent},
        {x - gap - width, y - gap},
        {x - gap - width, y + gap + ascent},
        {x - width / 2, y - gap - 2},
        {x - width / 2, y + gap + ascent + 2},
        {x + gap + 2, y + ascent / 2},
        {x - gap - 2 - width, y + ascent / 2},
    };
    for (const LabelSpot& spot : spots) {
        const Rect box = labelBox(spot.x, spot.y, characters, fontSize_);
        if (!free(box, covering)) continue;
        taken_.push_back(box);
        return spot;
    }
    return std::nullopt;
}

int32_t digitCount(int64_t number) {
    int32_t digits = 1;
    for (; number >= 10; number /= 10) ++digits;
    return digits;
}

// Counts on equal positions lying side by side; hi is itself a record, and a lone record returns
// first.
int32_t samePlaceEnd(const HullVertex* v, int32_t first, int32_t hi) {
    int32_t last = first;
    while (last < hi && v[last + 1].x == v[first].x && v[last + 1].y == v[first].y) ++last;
    return last;
}

std::string recordsLabel(int32_t first, int32_t last) {
    // Four or more are shortened: 3 to 6 gives 3..6, while 3 to 5 gives 3,4,5.
    if (last - first >= 3) return std::to_string(first) + ".." + std::to_string(last);
    std::string text = std::to_string(first);
    for (int32_t i = first + 1; i <= last; ++i) text += ',' + std::to_string(i);
    return text;
}
