#pragma once

#include <cstdint>

#include "driver/output_check.h"
#include "driver/point_reader.h"
#include "hull/hull_vertex.h"

// The growable array the points are read into; owned by the entry for the
// whole run (the hull lives in its links, and the viewer never returns).
struct VertexArray {
    HullVertex* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t vertexCapacity = 0;
};

inline constexpr const char* inputFileName = "koord.txt";
inline constexpr const char* allocationFailedMessage = "Greska: u alokaciji glavnog niza\n";
inline constexpr const char* openFailedMessage = "Greska: u otvaranju fajla\n";

// Doubles a capacity; false, leaving it as it was, when the double would not
// fit in a signed 32-bit count.
bool doubleCapacity(int32_t& capacity);

enum class ReadResult { ok, allocationFailed, openFailed };

// Allocates the array and reads every pair of `path` into it, growing it by
// doubling as soon as it is full. Prints nothing. `readChunk` is how much of
// the file is read at a time (tests make it too large to allocate). After
// openFailed, errno tells why the file could not be opened.
ReadResult readVertices(const char* path, VertexArray& array, std::size_t readChunk = PairReader::defaultChunkSize);

// Appends the hull's edges (start and end in red, the edge in blue),
// counter-clockwise from record 0, following next for at most vertexCount
// steps, so a chain that never returns to record 0 still ends.
void walkHullIntoScene(const VertexArray& array);

// Everything the entry does before the window: read "koord.txt", report the
// count, record the input, sort, build, walk, axes. Prints the count message,
// the trace, or one error message; running out of memory at any step gives
// the allocation message after whatever was printed before it. `output`
// looks at standard output after the count and after the trace. Returns the
// exit status: 0, or 1 after an error.
int prepareScene(VertexArray& array, OutputCheck& output);
