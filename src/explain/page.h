#pragma once

#include <cstdint>
#include <string>

#include "explain/frames.h"
#include "explain/svg.h"
#include "explain/text_out.h"
#include "hull/hull_vertex.h"

// The page that steps through the build: one HTML file with its style,
// script and frames inside it. The script draws whatever frame data it is
// given: this data, read from the page, or the same made elsewhere.

// The picture's size in the page's own units, and its margin.
inline constexpr Canvas pageCanvas{640, 480, 20, 20, 20};
// Record numbers are placed beside the points of pages of at most this many.
inline constexpr int32_t pageLabelledRecords = 60;
// A page draws every record once; beyond this many it would no longer open
// in a browser in reasonable time and memory, and none is made.
inline constexpr int32_t pageRecordLimit = 1000000;

// The frame data as JSON: the records (sorted, `v`), where the picture puts
// them and their placed numbers, the console, the procedure, the ranges,
// the cycles and the frames.
void writePageData(TextOut& out, const HullVertex* v, const PageData& data);

// The whole page, titled `title`.
void writePage(TextOut& out, const std::string& title, const HullVertex* v, const PageData& data);
