#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

// The stream the tangent search writes its trace to: standard output in the
// program; tests point it elsewhere to read the trace back.
extern std::FILE* traceStream;

// The trace runs to millions of pieces of one to eleven bytes. They collect
// here and go to traceStream in large writes: the same bytes in the same
// order, without a library call per piece. Whoever writes trace pieces
// flushes them before returning to code that may write to the stream itself.
namespace trace_detail {

inline constexpr std::size_t capacity = std::size_t{1} << 16;
extern char buffer[capacity];
extern std::size_t used;

}  // namespace trace_detail

// Hands the collected pieces to traceStream.
void flushTrace();

// Every piece of the trace goes through here: reported to the observer
// just before it is collected.
template <typename Observer>
inline void writeTrace(Observer& observer, std::string_view piece) {
    using namespace trace_detail;
    observer.trace(piece.data(), piece.size());
    if (used + piece.size() > capacity) flushTrace();
    std::memcpy(buffer + used, piece.data(), piece.size());
    used += piece.size();
}

// Flushes the trace when it goes out of scope, on every way out.
struct TraceFlush {
    TraceFlush() = default;
    TraceFlush(const TraceFlush&) = delete;
    TraceFlush& operator=(const TraceFlush&) = delete;
    ~TraceFlush() { flushTrace(); }
};
