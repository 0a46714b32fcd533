#include "explain/page/module/page_build.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "explain/account/census.h"
#include "explain/account/explainer.h"
#include "explain/frames/frames.h"
#include "explain/frames/page_data.h"
#include "explain/account/text_out.h"
#include "explain/exercise/exercise.h"
#include "hull/sort.h"
#include "system/file.h"
#include "input/point_reader.h"
#include "input/vertex_file.h"
#include "language/language.h"
#include "points/arguments.h"
#include "points/point_writer.h"
#include "points/shapes.h"

namespace {

// The frame data as JSON, through TextOut's own buffer: a few large appends
// instead of one for every number and comma.
// The PageData as JSON, into `json`; false when memory ran out on the way
// (the stream's writes fail then), so that no cut-off data is ever shown.
bool pageDataJson(const HullVertex* v, const PageData& data, std::string& json) {
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&bytes, &size);
    if (stream == nullptr) return false;
    bool written;
    {
        TextOut out(stream);
        writePageData(out, v, data);
        written = out.flush();
    }
    written = std::fclose(stream) == 0 && written;
    const std::unique_ptr<char, decltype(&std::free)> owner(bytes, &std::free);
    if (!written) return false;
    json.assign(bytes, size);
    return true;
}

// The `count` pairs of `koord` and where they lie, read again by the same
// reader: the sorted records no longer say which pair of the text each
// was, and the program's own reading is left as it is. False when memory
// for the reader ran out before all of them.
bool placePairs(std::string_view koord, int32_t count, std::vector<PlacedPair>& placed) {
    static_assert(pageTextLimit <= INT32_MAX);
    const OwnedFile file = openText(koord);
    if (!file) return false;
    placed.reserve(static_cast<std::size_t>(count));
    PairReader reader(file.get());
    float x = 0;
    float y = 0;
    int64_t begin = 0;
    int64_t end = 0;
    while (reader.nextPlaced(x, y, begin, end))
        placed.push_back({x, y, static_cast<int32_t>(begin), static_cast<int32_t>(end)});
    return static_cast<int32_t>(placed.size()) == count;
}

// The bits of a pair's place: records read from the same bits are one
// record to the build, -0 and +0 two.
uint64_t placeBits(float x, float y) {
    return uint64_t{std::bit_cast<uint32_t>(x)} << 32 | std::bit_cast<uint32_t>(y);
}

// For each record of `v`, sorted, the pair of `placed` (the text's order) it
// was read as: each record takes the first pair of its bits not yet taken,
// so that records at one place follow the text's order.
std::vector<int32_t> textPairs(const HullVertex* v, int32_t count, const std::vector<PlacedPair>& placed) {
    std::vector<int32_t> byPlace(static_cast<std::size_t>(count));
    std::iota(byPlace.begin(), byPlace.end(), 0);
    const auto bits = [&](int32_t k) { return placeBits(placed[k].x, placed[k].y); };
    std::sort(byPlace.begin(), byPlace.end(), [&](int32_t a, int32_t b) {
        return bits(a) != bits(b) ? bits(a) < bits(b) : a < b;
    });
    std::vector<int32_t> taken(static_cast<std::size_t>(count), 0);  // by the first of a place in byPlace
    std::vector<int32_t> pairs(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t place = placeBits(v[i].x, v[i].y);
        const auto first = std::partition_point(byPlace.begin(), byPlace.end(), [&](int32_t k) { return bits(k) < place; });
        const std::size_t at = static_cast<std::size_t>(first - byPlace.begin());
        pairs[static_cast<std::size_t>(i)] = byPlace[at + static_cast<std::size_t>(taken[at]++)];
    }
    return pairs;
}

}  // namespace

PageBuild buildPage(std::string_view koord) {
    PageBuild build;
    VertexArray array;
    if (!startVertexArray(array)) {
        build.result = PageBuildResult::outOfMemory;
        return build;
    }
    const ReadResult read = readTextPairs(koord, array, build.stoppedAt);
    // taken once read: the array moves as it grows
    std::unique_ptr<HullVertex, decltype(&std::free)> owner(array.vertices, &std::free);
    build.pairs = array.vertexCount;
    if (read != ReadResult::ok) {
        build.result = PageBuildResult::outOfMemory;
        return build;
    }
    if (array.vertexCount > pageRecordLimit) {
        build.result = PageBuildResult::tooMany;
        return build;
    }
    HullVertex* v = owner.get();
    const int32_t count = array.vertexCount;
    if (!placePairs(koord, count, build.placed)) {
        build.result = PageBuildResult::outOfMemory;
        return build;
    }
    sortVertices(v, count);
    const BuildCensus census = takeCensus(v, count);
    FrameRecorder frames(census, pageDepth(census));
    TextOut account;  // the frames take their lines of it; the rest is not wanted
    tellBuild(account, v, count, frames);
    build.data = frames.finish();
    build.data.textPair = textPairs(v, count, build.placed);
    if (!pageDataJson(v, build.data, build.json)) {
        build.result = PageBuildResult::outOfMemory;
        return build;
    }
    // written into the JSON, and no longer wanted
    build.data.console = {};
    build.data.textPair = {};
    for (PageFrame& frame : build.data.frames) frame.text = {};
    build.records = std::move(owner);
    return build;
}

PageBuildResult sortedRecords(std::string_view koord, std::vector<HullVertex>& records) {
    VertexArray array;
    if (!startVertexArray(array)) return PageBuildResult::outOfMemory;
    int64_t stoppedAt = -1;
    const ReadResult read = readTextPairs(koord, array, stoppedAt);
    const std::unique_ptr<HullVertex, decltype(&std::free)> owner(array.vertices, &std::free);
    if (read != ReadResult::ok) return PageBuildResult::outOfMemory;
    if (array.vertexCount > pageRecordLimit) return PageBuildResult::tooMany;
    sortVertices(owner.get(), array.vertexCount);
    records.assign(owner.get(), owner.get() + array.vertexCount);
    return PageBuildResult::built;
}

PageBuildResult exercisePage(std::string_view koord, std::string_view wire, std::string& json) {
    const WireMoves read = readMoves(wire);
    if (read.errorAt >= 0) {
        Exercise refused;
        refused.error = read.error;
        refused.errorAt = read.errorAt;
        json = exerciseJson(refused);
        return PageBuildResult::built;
    }
    std::vector<HullVertex> records;
    const PageBuildResult result = sortedRecords(koord, records);
    if (result != PageBuildResult::built) return result;
    const Exercise exercise =
        runExercise(records.data(), static_cast<int32_t>(records.size()), read.mode, read.moves);
    json = exerciseJson(exercise);
    return PageBuildResult::built;
}

std::string shapesJson() {
    std::string json;
    TextOut out(json);
    out << "{\"shapes\":[";
    bool first = true;
    for (const ShapeInfo& shape : allShapes()) {
        out << (first ? "" : ",") << "{\"name\":";
        writeJsonString(out, shape.name);
        out << ",\"description\":";
        writeJsonString(out, language::translated(shape.description));
        out << '}';
        first = false;
    }
    const Request defaults;
    // drawn: the most points a page draws, which bounds a shape's count on a page
    out << "],\"count\":[1," << static_cast<int64_t>(largestCount) << "],\"drawn\":" << pageRecordLimit
        << ",\"seed\":[\"0\",\""
        << std::to_string(UINT64_MAX) << "\"],\"scale\":[" << smallestScale << ',' << largestScale
        << "],\"defaults\":{\"seed\":\"" << std::to_string(defaults.seed) << "\",\"scale\":" << defaults.scale << "}}";
    return json;
}

namespace {

// hullview-points' line for memory running out, without its line break,
// as the page shows the tool's messages.
std::string outOfMemoryLine() {
    const std::string_view line = TR("hullview-points: out of memory\n");
    return std::string(line.substr(0, line.size() - 1));
}

}  // namespace

bool shapeText(std::span<const std::string> args, std::string& text) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    Request request;
    std::string error;
    if (parseArguments(argv, request, error) != Parsed::run) {
        text = error.empty() ? std::string(TR("hullview-points: --help is not a shape")) : error;
        return false;
    }
    char* bytes = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&bytes, &size);
    if (out == nullptr) {
        text = outOfMemoryLine();
        return false;
    }
    const int why = writePoints(request, out);
    std::fclose(out);
    const std::unique_ptr<char, decltype(&std::free)> owner(bytes, &std::free);
    if (why != 0) {
        text = outOfMemoryLine();
        return false;
    }
    text.assign(bytes, size);
    return true;
}
