#pragma once

// The page's module: the program's own code, built for WebAssembly.
//   1. page_build.h, here: what the page asks of it, natively the same (buildPage)
//   2. exports.cpp: the module's functions, over its memory
//   3. builder.js: the page's side, which calls them, in a worker
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "explain/frames/frames.h"
#include "hull/hull_vertex.h"

// What the page asks of the program's own code, the same natively and in
// the WebAssembly module it carries: the frames of a point file's text, and
// the text hullview-points writes for a shape.

enum class PageBuildResult {
    built,
    tooMany,      // more points than a page draws (pageRecordLimit)
    outOfMemory,  // the vertex array or the reader's buffer
};

// A pair as the reader read it, and where it lies in the text: the byte
// offsets of its x and of the byte after its y (PairReader::nextPlaced).
// 32 bits hold them, as a page takes at most pageTextLimit bytes.
struct PlacedPair {
    float x;
    float y;
    int32_t begin;
    int32_t end;
};

struct PageBuild {
    PageBuildResult result = PageBuildResult::built;
    int32_t pairs = 0;        // read, as hullview counts them
    int64_t stoppedAt = -1;   // see PairReader::stoppedAt
    std::string json;         // the PageData (writePageData), when built
    // when built, every pair read, in the order of the text: for the page's
    // editor, which rewrites only the text of the pair it edits
    std::vector<PlacedPair> placed;
    // when built, the sorted records and the frames, their texts left out:
    // what the page's record numbers of a frame in a view are placed from
    std::unique_ptr<HullVertex, decltype(&std::free)> records{nullptr, &std::free};
    PageData data;
};

// `koord` read as hullview reads koord.txt, sorted and built as it builds,
// told to a FrameRecorder as hullview-explain --html tells it.
PageBuild buildPage(std::string_view koord);

// The records of `koord`, read as hullview reads koord.txt and sorted as it
// sorts them, into `records`: built, or why not.
PageBuildResult sortedRecords(std::string_view koord, std::vector<HullVertex>& records);

// The exercise of `koord`'s build with the moves of `wire` (the wire form of
// exercise.h's readMoves) as its JSON (docs/exercise.md), into `json`.
PageBuildResult exercisePage(std::string_view koord, std::string_view wire, std::string& json);

// The shapes of hullview-points and the ranges of what they take, as JSON:
// {"shapes":[{"name":..,"description":..},..],"count":[1,MAX],
//  "seed":["0","MAX"],"scale":[MIN,MAX],"defaults":{"seed":"1","scale":1}}
std::string shapesJson();

// What hullview-points writes with the arguments `args` (SHAPE COUNT [SEED]
// [--scale S], as on its command line): true with its text, or false with
// the one line it prints on a bad argument.
bool shapeText(std::span<const std::string> args, std::string& text);
