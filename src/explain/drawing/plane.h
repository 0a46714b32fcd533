#pragma once

#include <cstdint>

#include "hull/hull_vertex.h"

// The plane in a picture: which part of it a picture shows, and where a
// point of it lands. The pictures of --svg and the page's frame data are
// framed by this one rule; the page's script applies the view it is given.

struct Box {
    double minX, minY, maxX, maxY;
};

// The box of records lo..hi; of those with finite coordinates, when `finiteOnly`.
Box boxOf(const HullVertex* v, int32_t lo, int32_t hi, bool finiteOnly = false);

// Where a picture draws the plane: its size and the margins kept free of it.
struct Canvas {
    double width, height;
    double side, top, bottom;
};

// Plane to picture: the box fitted into the canvas inside its margins, at one
// scale for x and y, centred between the margins; y turned to grow downwards.
// A box of no width or height is framed as one unit across.
class Frame {
public:
    Frame(const Box& world, const Canvas& canvas);
    // A view as the page holds one: its centre in the plane and its scale.
    Frame(const Canvas& canvas, double centreX, double centreY, double scale);
    double px(double x) const { return canvas_.width / 2 + (x - centreX_) * scale_; }
    double py(double y) const { return middle_ - (y - centreY_) * scale_; }
    // What of the plane the picture shows inside its margins.
    Box visible() const;
    double centreX() const { return centreX_; }
    double centreY() const { return centreY_; }
    double scale() const { return scale_; }
    // The picture's y of the centre of the plane's box.
    double middle() const { return middle_; }

private:
    Canvas canvas_;
    double centreX_, centreY_, scale_, middle_;
};
