#include "explain/drawing/labels.h"

Rect labelBox(double x, double y, int32_t characters, double fontSize) {
    // sans-serif digits are 0.64 em wide at most, ascend 0.76 em and descend
    // none; a pixel more on every side keeps neighbours apart when drawn
    constexpr double pad = 1;
    return Rect{x - pad, y - 0.8 * fontSize - pad, x + 0.66 * fontSize * characters + pad, y + 0.2 * fontSize + pad};
}

bool LabelPlacer::free(const Rect& box) const {
    if (box.left < bounds_.left || box.right > bounds_.right || box.top < bounds_.top || box.bottom > bounds_.bottom)
        return false;
    for (const Rect& other : taken_)
        if (box.overlaps(other)) return false;
    return true;
}

std::optional<LabelSpot> LabelPlacer::place(double x, double y, double gap, int32_t characters) {
    const double width = 0.66 * fontSize_ * characters;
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
        if (!free(box)) continue;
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
