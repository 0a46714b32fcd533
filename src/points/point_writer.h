#pragma once

#include <cstdio>
#include <memory>

#include "points/arguments.h"
#include "points/shapes.h"

// Writes points as "x y\n", each float in the shortest decimal that reads
// back as that float, through a large buffer.
class PointWriter {
public:
    explicit PointWriter(std::FILE* out);

    // False once a write has failed.
    bool write(FloatPoint p);
    // Writes what is buffered and flushes the stream; false if that fails.
    bool finish();
    // The errno of the write that failed; 0 while none has.
    int error() const { return error_; }

private:
    static constexpr std::size_t bufferSize = std::size_t{1} << 16;
    // room for one line: two floats of at most 15 characters, a space, '\n'
    static constexpr std::size_t lineRoom = 32;

    bool flushBuffer();
    void noteFailure();

    std::FILE* out_;
    std::unique_ptr<char[]> buffer_;
    std::size_t used_ = 0;
    int error_ = 0;
};

// Writes the points `request` asks for to `out`; the errno of the write that
// failed, or 0.
int writePoints(const Request& request, std::FILE* out);
