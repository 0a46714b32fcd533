/*
 * Turns a request into text lines, collected in a 64 KiB buffer and handed to the stream in large
 * pieces. A write that finds too little room empties the buffer first, and finish has to come last
 * because it sends the remaining lines. The first failure ends the loop, and its errno becomes the
 * result.
 */
#include "points/point_writer.h"

#include <cerrno>
#include <charconv>

PointWriter::PointWriter(std::FILE* out) : out_(out), buffer_(new char[bufferSize]) {}

bool PointWriter::write(FloatPoint p) {
    // Checked before formatting: a line takes at most 15 + 1 + 15 + 1 = 32 characters, so neither
    // to_chars can run out of room.
    if (bufferSize - used_ < lineRoom && !flushBuffer()) return false;
    char* const start = buffer_.get() + used_;
    char* const limit = buffer_.get() + bufferSize;
    char* end = std::to_chars(start, limit, p.x).ptr;
    *end++ = ' ';
    end = std::to_chars(end, limit, p.y).ptr;
    *end++ = '\n';
    used_ += static_cast<std::size_t>(end - start);
    return true;
}

bool PointWriter::finish() {
    if (!flushBuffer()) return false;
    if (std::fflush(out_) == 0) return true;
    noteFailure();
    return false;
}

bool PointWriter::flushBuffer() {
    const bool written = std::fwrite(buffer_.get(), 1, used_, out_) == used_;
    used_ = 0;
    if (!written) noteFailure();
    return written;
}

// A stream that fails without saying why still counts as failed.
void PointWriter::noteFailure() { error_ = errno != 0 ? errno : EIO; }

int writePoints(const Request& request, std::FILE* out) {
    Draws draws(request.seed);
    PointWriter writer(out);
    for (std::uint32_t i = 0; i < request.count; ++i) {
        if (!writer.write(nextPoint(request.shape, draws, request.scale))) return writer.error();
    }
    return writer.finish() ? 0 : writer.error();
}
