#include "input/vertex_file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "system/file.h"
#include "system/prefault.h"

namespace {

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

// Doubles the array's room; false, leaving it as it was, when the double
// would not fit or there is no memory for it.
bool grow(VertexArray& array) {
    int32_t capacity = array.vertexCapacity;
    if (!doubleCapacity(capacity)) return false;
    void* grown = std::realloc(array.vertices, sizeof(HullVertex) * static_cast<size_t>(capacity));
    if (grown == nullptr) return false;
    array.vertices = static_cast<HullVertex*>(grown);
    array.vertexCapacity = capacity;
    return true;
}

}  // namespace

bool doubleCapacity(int32_t& capacity) {
    if (capacity > std::numeric_limits<int32_t>::max() / 2) return false;
    capacity *= 2;
    return true;
}

bool startVertexArray(VertexArray& array) {
    array.vertices = static_cast<HullVertex*>(std::malloc(sizeof(HullVertex)));
    array.vertexCapacity = array.vertices == nullptr ? 0 : 1;
    array.vertexCount = 0;
    return array.vertices != nullptr;
}

ReadResult readPairs(PairReader& reader, VertexArray& array) {
    float x = 0;
    float y = 0;
    int32_t checkAt = array.vertexCapacity;  // the next count at which to grow or prefault
    while (reader.next(x, y)) {
        array.vertices[array.vertexCount] = HullVertex{x, y, noLink, noLink};
        if (++array.vertexCount < checkAt) continue;
        if (array.vertexCount == array.vertexCapacity && !grow(array)) return ReadResult::allocationFailed;
        checkAt = array.vertexCapacity > 2 * prefaultRecords ? prefaultAhead(array) : array.vertexCapacity;
    }
    return reader.ranOutOfMemory() ? ReadResult::allocationFailed : ReadResult::ok;
}

ReadResult readVertices(const char* path, VertexArray& array) {
    if (!startVertexArray(array)) return ReadResult::allocationFailed;
    const OwnedFile file = openForReading(path);
    if (!file) return ReadResult::openFailed;
    PairReader reader(file.get());
    return readPairs(reader, array);
}

ReadResult readTextPairs(std::string_view text, VertexArray& array, int64_t& stoppedAt) {
    stoppedAt = -1;
    const OwnedFile file = openText(text);
    if (!file) return ReadResult::allocationFailed;
    PairReader reader(file.get());
    const ReadResult read = readPairs(reader, array);
    stoppedAt = reader.stoppedAt();
    return read;
}
