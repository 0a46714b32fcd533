#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "hull/observer.h"

// The program's observer of the build: it prints the trace. The trace runs
// to millions of pieces of one to eleven bytes; they collect in a buffer of
// its own and go to the stream in large writes, the same bytes in the same
// order without a library call per piece. What is collected goes out at
// flush() and when the observer goes, on every way out.
class ConsoleTrace : public NoObserver {
public:
    // What is collected before it goes out, in one write.
    static constexpr std::size_t capacity = std::size_t{1} << 16;

    explicit ConsoleTrace(std::FILE* stream) : stream_(stream) {}
    ~ConsoleTrace() { flush(); }
    ConsoleTrace(const ConsoleTrace&) = delete;
    ConsoleTrace& operator=(const ConsoleTrace&) = delete;

    // Every piece is one copy of its whole slot (traceSlotBytes) to the end
    // of what is collected, which then moves on by the piece's length: the
    // next piece writes over the rest of the slot. So a piece costs one load
    // and one store whatever its length, and the one branch is the flush's.
    void trace(std::string_view piece) {
        if (end_ > buffer_ + capacity) [[unlikely]] flush();
        std::memcpy(end_, piece.data(), traceSlotBytes);
        end_ += piece.size();
    }

    void flush() {
        if (end_ != buffer_) fwrite_unlocked(buffer_, 1, static_cast<std::size_t>(end_ - buffer_), stream_);
        end_ = buffer_;
    }

private:
    std::FILE* stream_;
    char* end_ = buffer_;  // of what is collected
    // in the object, so its bounds need no load after each piece; the slot
    // copied at the capacity reaches traceSlotBytes past it
    char buffer_[capacity + traceSlotBytes];
};
