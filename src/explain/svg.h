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

struct Box {
    double minX, minY, maxX, maxY;
};

// The box of records lo..hi.
Box boxOf(const HullVertex* v, int32_t lo, int32_t hi);

// Plane to picture: the box fitted into the picture inside a margin, at one
// scale for x and y, centred; y turned to grow downwards. A box of no width
// or height is framed as one unit across.
class Frame {
public:
    explicit Frame(const Box& world);
    double px(double x) const { return pictureWidth / 2 + (x - centreX_) * scale_; }
    double py(double y) const { return pictureHeight / 2 - (y - centreY_) * scale_; }
    // What of the plane the picture shows inside its margins.
    Box visible() const;

private:
    double centreX_, centreY_, scale_;
};

// One move of one tangent end, numbered as the join's account numbers its steps.
struct WalkMove {
    TangentEnd end;
    int32_t from;
    int32_t to;
    int32_t number;
};

// What the picture of one join shows.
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

// The final outline, framed to all records.
void writeOutlineSvg(TextOut& out, const HullVertex* v, int32_t count, const std::vector<int32_t>& outline);

// The pictures' colours, as 0xRRGGBB.
namespace svg_colors {
inline constexpr unsigned frame = 0x264653;
inline constexpr unsigned background = 0xfbf8ef;
inline constexpr unsigned faint = 0xc8c8c8;  // records outside the range
inline constexpr unsigned record = 0x222222;
inline constexpr unsigned number = 0x444444;
inline constexpr unsigned leftHalf = 0x1d4ed8;
inline constexpr unsigned rightHalf = 0xea580c;
inline constexpr unsigned upperWalk = 0x15803d;
inline constexpr unsigned lowerWalk = 0x7c3aed;
inline constexpr unsigned tangentEnd = 0xdc2626;  // tangents and their ends; a failed join's exact hull
inline constexpr unsigned cutOff = 0xdb2777;
inline constexpr unsigned outlineEdge = 0x1d4ed8;
inline constexpr unsigned outlineCorner = 0xdc2626;
}  // namespace svg_colors
