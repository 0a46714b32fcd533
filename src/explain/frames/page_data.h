#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "explain/frames/frames.h"
#include "explain/drawing/plane.h"
#include "explain/account/text_out.h"
#include "hull/hull_vertex.h"

// The frame data of the page that steps through the build (page_html.h
// writes the page itself). The page's script draws whatever frame data it is
// given; it makes this data in the browser, by this code compiled to
// WebAssembly.

// The picture's size in the page's own units, and its margin.
inline constexpr Canvas pageCanvas{640, 480, 20, 20, 20};
// Record numbers are placed beside the points a page's view shows when it
// shows at most this many.
inline constexpr int32_t pageLabelledRecords = 60;
// A page draws every record once; beyond this many it would no longer open
// in a browser in reasonable time and memory, and none is made.
inline constexpr int32_t pageRecordLimit = 1000000;
// The most text a page holds as its koord.txt, some 40 bytes a point.
inline constexpr int64_t pageTextLimit = int64_t{64} << 20;

// A JSON string that is safe inside a script element: no "</script" and no
// "<!--" can appear in it, since <, > and & are escaped too.
void writeJsonString(TextOut& out, std::string_view text);

// The frame data as JSON: the names of the numbers of a frame, a range and
// a cycle in their order and of the frame kinds in FrameKind's ("format"),
// the records (sorted, `v`) and the pair of the text each was read as,
// where the picture puts them and each range's view, the console, the
// procedure, the ranges, the cycles and the frames.
void writePageData(TextOut& out, const HullVertex* v, const PageData& data);

// The record numbers of frame `k` drawn in `view`, as JSON, [[TEXT,X,Y],..]
// (the text's start on its baseline; the size is the data's labelSize):
// the records the frame's account names always, the others the view shows
// when they are few; none under a mark of the step, and one label for the
// records of one place ("3,4").
void writeFrameLabels(TextOut& out, const HullVertex* v, const PageData& data, int32_t k, const Frame& view);
