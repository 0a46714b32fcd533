/*
 * Finds the box around a run of records and works out the scale and centre that map such a box
 * into a canvas. A Frame is fixed once constructed, either fitted to a box or taken from a given
 * view, and visible() runs its mapping backwards.
 */
#include "explain/drawing/plane.h"

#include <algorithm>
#include <cmath>

Box boxOf(const HullVertex* v, int32_t lo, int32_t hi, bool finiteOnly) {
    // Starts inside out so that the first record counted replaces all four sides. If none is
    // counted, minX stays above maxX and the box becomes the single point 0, 0 below.
    Box box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (int32_t i = lo; i <= hi; ++i) {
        if (finiteOnly && !(std::isfinite(v[i].x) && std::isfinite(v[i].y))) continue;
        box.minX = std::min<double>(box.minX, v[i].x);
        box.maxX = std::max<double>(box.maxX, v[i].x);
        box.minY = std::min<double>(box.minY, v[i].y);
        box.maxY = std::max<double>(box.maxY, v[i].y);
    }
    if (box.minX > box.maxX) box = Box{0, 0, 0, 0};
    return box;
}

Frame::Frame(const Box& world, const Canvas& canvas)
    : canvas_(canvas),
      centreX_((world.minX + world.maxX) / 2),
      centreY_((world.minY + world.maxY) / 2),
      middle_(canvas.top + (canvas.height - canvas.top - canvas.bottom) / 2) {
    const double width = world.maxX - world.minX;
    const double height = world.maxY - world.minY;
    const double across = canvas.width - 2 * canvas.side;
    const double down = canvas.height - canvas.top - canvas.bottom;
    // The smaller scale fits both ways: a 10 by 5 box in a space of 100 by 100 gets min(10, 20) =
    // 10. A side of no length sets no limit.
    double scale = std::min(width > 0 ? across / width : INFINITY, height > 0 ? down / height : INFINITY);
    // Reached when both sides are zero, or when an infinite side brings the scale to 0; one unit
    // then fills the shorter way.
    if (!std::isfinite(scale) || scale <= 0) scale = std::min(across, down);
    scale_ = scale;
}

Frame::Frame(const Canvas& canvas, double centreX, double centreY, double scale)
    : canvas_(canvas),
      centreX_(centreX),
      centreY_(centreY),
      scale_(scale),
      middle_(canvas.top + (canvas.height - canvas.top - canvas.bottom) / 2) {}

Box Frame::visible() const {
    // The inverse of px() at the margin: px(centreX_ - halfWidth) comes out as canvas_.side. The
    // scale must not be 0.
    const double halfWidth = (canvas_.width / 2 - canvas_.side) / scale_;
    const double halfHeight = (canvas_.height - canvas_.top - canvas_.bottom) / 2 / scale_;
    return Box{centreX_ - halfWidth, centreY_ - halfHeight, centreX_ + halfWidth, centreY_ + halfHeight};
}
