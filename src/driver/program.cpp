#include "driver/program.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <new>

#include "driver/point_reader.h"
#include "hull/build.h"
#include "hull/vertex_sort.h"
#include "pages/prefault.h"
#include "scene/store.h"

namespace {

constexpr float axisLength = 120.0f;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A directory opens in text mode on Linux and then reads as empty; it is
// not a readable file, so it fails like a missing one. errno tells why
// either failed.
std::FILE* openRegularInput(const char* path) {
    std::FILE* file = std::fopen(path, "r");
    if (file == nullptr) return nullptr;
    struct stat info {};
    const int error = fstat(fileno(file), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (error != 0) {
        std::fclose(file);
        errno = error;
        return nullptr;
    }
    return file;
}

// The reader writes the array front to back. Once the array is large, the
// pages just ahead of it are mapped in steps of 256 KiB, one call per step,
// instead of by a page fault on the first write to each 4 KiB page. The
// step bounds how much is mapped before it is written.
constexpr int32_t prefaultRecords = (int32_t{256} << 10) / int32_t{sizeof(HullVertex)};

// Maps records count .. count + prefaultRecords - 1, or to the end of the
// array; returns the end.
int32_t prefaultAhead(const VertexArray& array) {
    const int32_t end = std::min(array.vertexCapacity, array.vertexCount + prefaultRecords);
    prefaultPages(array.vertices + array.vertexCount,
                  sizeof(HullVertex) * static_cast<size_t>(end - array.vertexCount));
    return end;
}

bool grow(VertexArray& array) {
    int32_t capacity = array.vertexCapacity;
    if (!doubleCapacity(capacity)) return false;
    void* grown = std::realloc(array.vertices, sizeof(HullVertex) * static_cast<size_t>(capacity));
    if (grown == nullptr) return false;
    array.vertices = static_cast<HullVertex*>(grown);
    array.vertexCapacity = capacity;
    return true;
}

Point pointOf(const HullVertex& v) { return Point{v.x, v.y}; }

void recordInput(const VertexArray& array) {
    const HullVertex* v = array.vertices;
    addPoints(static_cast<size_t>(array.vertexCount), [v](size_t i) { return pointOf(v[i]); }, colorBlack);
}

void addAxes() {
    addSegment(Segment{Point{0, 0}, Point{axisLength, 0}}, colorPurple);
    addSegment(Segment{Point{0, 0}, Point{0, axisLength}}, colorPurple);
}

}  // namespace

bool doubleCapacity(int32_t& capacity) {
    if (capacity > std::numeric_limits<int32_t>::max() / 2) return false;
    capacity *= 2;
    return true;
}

ReadResult readVertices(const char* path, VertexArray& array, std::size_t readChunk) {
    array.vertices = static_cast<HullVertex*>(std::malloc(sizeof(HullVertex)));
    if (array.vertices == nullptr) return ReadResult::allocationFailed;
    array.vertexCapacity = 1;
    array.vertexCount = 0;

    std::unique_ptr<std::FILE, FileCloser> file(openRegularInput(path));
    if (!file) return ReadResult::openFailed;

    PairReader reader(file.get(), readChunk);
    float x = 0;
    float y = 0;
    int32_t checkAt = array.vertexCapacity;  // the next count at which to grow or prefault
    while (reader.next(x, y)) {
        array.vertices[array.vertexCount] = HullVertex{x, y, noLink, noLink};
        if (++array.vertexCount < checkAt) continue;
        if (array.vertexCount == array.vertexCapacity && !grow(array)) return ReadResult::allocationFailed;
        checkAt = array.vertexCapacity > 2 * prefaultRecords ? prefaultAhead(array) : array.vertexCapacity;
    }
    // Out of memory for the read buffer is not the end of the input.
    return reader.ranOutOfMemory() ? ReadResult::allocationFailed : ReadResult::ok;
}

void walkHullIntoScene(const VertexArray& array) {
    const HullVertex* v = array.vertices;
    int32_t at = 0;
    for (int32_t step = 0; step < array.vertexCount; ++step) {
        const int32_t to = v[at].next;
        if (to < 0 || to >= array.vertexCount) return;  // no closed chain to follow
        addPoint(pointOf(v[at]), colorRed);
        addPoint(pointOf(v[to]), colorRed);
        addSegment(Segment{pointOf(v[at]), pointOf(v[to])}, colorBlue);
        at = to;
        if (at == 0) return;
    }
}

namespace {

int buildScene(VertexArray& array, OutputCheck& output) {
    switch (readVertices(inputFileName, array)) {
        case ReadResult::allocationFailed: std::printf("%s", allocationFailedMessage); return 1;
        case ReadResult::openFailed: std::printf("%s", openFailedMessage); return 1;
        case ReadResult::ok: break;
    }
    std::printf("\nuneto: %i", array.vertexCount);
    output.look();

    recordInput(array);
    sortVertices(array.vertices, array.vertexCount);
    // Fewer than two points have no hull: the scene keeps the input and the axes.
    if (array.vertexCount >= 2) {
        buildHull(array.vertices, 0, array.vertexCount - 1);
        output.look();
        walkHullIntoScene(array);
    }
    addAxes();
    return 0;
}

}  // namespace

int prepareScene(VertexArray& array, OutputCheck& output) {
    // Past the vertex array, memory is taken by the scene's lists, the sort
    // and the hull build, all of which throw when there is none. Running out
    // anywhere before the window ends the program like a failed grow of the
    // array does; what was printed before stays printed.
    try {
        return buildScene(array, output);
    } catch (const std::bad_alloc&) {
        std::printf("%s", allocationFailedMessage);
        return 1;
    }
}
