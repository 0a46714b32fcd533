#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "hull/hull_vertex.h"
#include "input/point_reader.h"

// The growable array the points are read into: in the program, owned by the
// entry for the whole run (the hull lives in its links, and the viewer never
// returns).
struct VertexArray {
    HullVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t vertexCapacity = 0;
};

enum class ReadResult { ok, allocationFailed, openFailed };

// Doubles a capacity; false, leaving it as it was, when the double would not
// fit in a signed 32-bit count: the array never holds more than 2^30 records.
bool doubleCapacity(int32_t& capacity);

// Allocates the array with room for one record, empty; false when there is
// no memory for it.
bool startVertexArray(VertexArray& array);

// Reads every pair `reader` gives into a started array, growing it by
// doubling as soon as it is full, so that after N >= 1 records the capacity
// is the smallest power of two above N. Memory for the array or for the
// reader's buffer running out is allocationFailed, not the end of the input.
ReadResult readPairs(PairReader& reader, VertexArray& array);

// Both, opening `path` in between: the allocation comes first, so its
// failure is the one reported even when the file is missing. Prints
// nothing; on openFailed, errno tells why (see openForReading).
ReadResult readVertices(const char* path, VertexArray& array);

// The same for a point file's text already in memory, in a started array;
// `stoppedAt` is then where reading stopped (see PairReader::stoppedAt).
// The page reads its text so, in the browser as in the tool.
ReadResult readTextPairs(std::string_view text, VertexArray& array, int64_t& stoppedAt);
