#pragma once

#include <cstdint>
#include <vector>

#include "explain/account/text_out.h"
#include "explain/drawing/plane.h"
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

// The pictures of --svg: a title above, two lines of legend below.
inline constexpr Canvas svgCanvas{pictureWidth, pictureHeight, 34, 44, 44};

// One move of one tangent end, numbered as the join's account numbers its steps.
struct WalkMove {
    TangentEnd end;
    int32_t from;
    int32_t to;
    int32_t number;
};

// What the picture of one range shows: a join, or a base case (no halves).
struct JoinPicture {
    int32_t lo = 0, hi = 0;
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

// The final outline, framed to all records, with the corners that the walk's
// outline missed, if the final check found any, ringed.
void writeOutlineSvg(TextOut& out, const HullVertex* v, int32_t count, const std::vector<int32_t>& outline,
                     const std::vector<int32_t>& missed);
