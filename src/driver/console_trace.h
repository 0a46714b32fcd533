#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "hull/observer.h"

// The program's observer of the build: it prints the trace. The trace runs
// to millions of pieces of one to eleven bytes; they collect in a buffer of
// its own and go to the stream in large writes, the same bytes in the same
// order without a library call per piece. What is collected goes out at
// flush() and when the observer goes, on every way out.
class ConsoleTrace : public NoObserver {
public:
    explicit ConsoleTrace(std::FILE* stream) : stream_(stream) {}
    ~ConsoleTrace() { flush(); }
    ConsoleTrace(const ConsoleTrace&) = delete;
    ConsoleTrace& operator=(const ConsoleTrace&) = delete;

    void trace(std::string_view piece) {
        if (used_ + piece.size() > capacity) flush();
        std::memcpy(buffer_ + used_, piece.data(), piece.size());
        used_ += piece.size();
    }

    void flush() {
        if (used_ > 0) fwrite_unlocked(buffer_, 1, used_, stream_);
        used_ = 0;
    }

private:
    static constexpr std::size_t capacity = std::size_t{1} << 16;

    std::FILE* stream_;
    std::size_t used_ = 0;
    // in the object, so its address needs no load after each piece
    char buffer_[capacity];
};
