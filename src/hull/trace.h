#pragma once

#include <cstddef>
#include <cstdio>

// The stream the tangent search writes its trace to: standard output in the
// program; tests point it elsewhere to read the trace back.
extern std::FILE* traceStream;

// The trace runs to millions of small pieces, all from one thread: they are
// written without taking the stream's lock each time. Same bytes, same
// buffering.
template <std::size_t N>
inline void traceText(const char (&text)[N]) {
    fwrite_unlocked(text, 1, N - 1, traceStream);
}
