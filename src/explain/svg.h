#pragma once

#include <cstdint>
#include <vector>

#include "explain/text_out.h"
#include "hull/observer.h"
#include "hull/hull_vertex.h"

// Every picture has the same size, so the index page's layout is fixed.
inline constexpr double pictureWidth = 480;
inline constexpr double pictureHeight = 360;
// Record numbers are written beside the points of pictures of at most this many.
inline constexpr int32_t labelledRecords = 40;
// A picture draws at most this many of its range's records, evenly spread
// over the range, and its legend says so: a join of a hundred thousand
// would make a picture of megabytes.
inline constexpr int32_t drawnRecords = 2000;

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
// The pictures of --svg: a title above, two lines of legend below.
inline constexpr Canvas svgCanvas{pictureWidth, pictureHeight, 34, 44, 44};

// Plane to picture: the box fitted into the canvas inside its margins, at one
// scale for x and y, centred between the margins; y turned to grow downwards.
// A box of no width or height is framed as one unit across.
class Frame {
public:
    explicit Frame(const Box& world, const Canvas& canvas = svgCanvas);
    double px(double x) const { return canvas_.width / 2 + (x - centreX_) * scale_; }
    double py(double y) const { return middle_ - (y - centreY_) * scale_; }
    // What of the plane the picture shows inside its margins.
    Box visible() const;
    double centreX() const { return centreX_; }
    double centreY() const { return centreY_; }
    double scale() const { return scale_; }

private:
    Canvas canvas_;
    double centreX_, centreY_, scale_, middle_;
};

// One move of one tangent end, numbered as the join's account numbers its steps.
struct WalkMove {
    TangentEnd end;
    int32_t from;
    int32_t to;
    int32_t number;
};

// What the picture of one range shows: a join, or a base case (no halves).
struct JoinPicture {
    int32_t lo = 0, mid = 0, hi = 0;
    std::vector<int32_t> leftCycle, rightCycle;  // the halves as the join found them
    std::vector<WalkMove> moves;
    bool failed = false;
    int32_t upperLeft = noLink, upperRight = noLink, lowerLeft = noLink, lowerRight = noLink;
    std::vector<int32_t> joined;  // the range's cycle after the join, from lo
    std::vector<int32_t> cutOff;  // on a half's cycle before, not on the joined one
};

// The frame of a join's picture: its range.
Frame joinFrame(const HullVertex* v, const JoinPicture& picture);
// The frame of the outline's picture: all records.
Frame outlineFrame(const HullVertex* v, int32_t count);

// The join's picture, framed to its range, the other records inside the
// frame faint. `v` holds all `count` records, sorted.
void writeJoinSvg(TextOut& out, const HullVertex* v, int32_t count, const JoinPicture& picture);

// A base case's picture: its records and the cycle it links.
void writeBaseCaseSvg(TextOut& out, const HullVertex* v, int32_t count, const JoinPicture& picture);

// The sorted records, numbered, framed to all of them.
void writeRecordsSvg(TextOut& out, const HullVertex* v, int32_t count);

// The final outline, framed to all records.
void writeOutlineSvg(TextOut& out, const HullVertex* v, int32_t count, const std::vector<int32_t>& outline);

// The colours of the pictures and of the page, as 0xRRGGBB: the marks in
// the Okabe-Ito palette, told apart by shape or dash as well (the page's
// style sheet uses the same values).
namespace svg_colors {
inline constexpr unsigned frame = 0x264653;
inline constexpr unsigned background = 0xfbf8ef;
inline constexpr unsigned faint = 0xc8c8c8;  // records outside the range
inline constexpr unsigned record = 0x222222;
inline constexpr unsigned number = 0x444444;
inline constexpr unsigned leftHalf = 0x0072b2;    // blue, solid
inline constexpr unsigned rightHalf = 0xe69f00;   // orange, dashed
inline constexpr unsigned upperWalk = 0x009e73;   // bluish green, solid
inline constexpr unsigned lowerWalk = 0xcc79a7;   // reddish purple, dashed
inline constexpr unsigned tangentEnd = 0xd55e00;  // vermillion: tangents, their ends as squares; a failed join's exact hull, dashed
inline constexpr unsigned cutOff = 0x56b4e9;      // sky blue crosses
inline constexpr unsigned outlineEdge = 0x0072b2;
inline constexpr unsigned outlineCorner = 0xd55e00;
}  // namespace svg_colors

// A colour as "#rrggbb".
void writeHexColor(TextOut& out, unsigned rgb);
