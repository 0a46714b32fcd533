#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// What the page asks of the program's own code, the same natively and in
// the WebAssembly module it carries: the frames of a point file's text, and
// the text hullview-points writes for a shape.

enum class PageBuildResult {
    built,
    tooMany,      // more points than a page draws (pageRecordLimit)
    outOfMemory,  // the vertex array or the reader's buffer
};

struct PageBuild {
    PageBuildResult result = PageBuildResult::built;
    int32_t pairs = 0;        // read, as hullview counts them
    int64_t stoppedAt = -1;   // see PairReader::stoppedAt
    std::string json;         // the PageData (writePageData), when built
};

// `koord` read as hullview reads koord.txt, sorted and built as it builds,
// told to a FrameRecorder as hullview-explain --html tells it.
PageBuild buildPage(std::string_view koord);

// The shapes of hullview-points and the ranges of what they take, as JSON:
// {"shapes":[{"name":..,"description":..},..],"count":[1,MAX],
//  "seed":["0","MAX"],"scale":[MIN,MAX],"defaults":{"seed":"1","scale":1}}
std::string shapesJson();

// What hullview-points writes with the arguments `args` (SHAPE COUNT [SEED]
// [--scale S], as on its command line): true with its text, or false with
// the one line it prints on a bad argument.
bool shapeText(std::span<const std::string> args, std::string& text);
