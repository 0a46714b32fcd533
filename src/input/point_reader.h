#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "input/padded_buffer.h"

// Reads the point file pair by pair, converting exactly as
// fscanf(file, "%f %f", &x, &y) does with glibc: the same characters make up
// a number (partial tokens such as "1e" or "0x1p" included), the same prefix
// of them is converted, correctly rounded, and the same bad tokens fail.
// Correctly rounded hex floats too, which glibc's are not always (some below
// the normal range are one unit off): so the same text reads alike wherever
// the reader runs.
// It reads the file in large chunks and tokenizes them itself, because
// fscanf costs several times more than the rest of the start-up; the usual
// short decimals it takes from masks over sixteen bytes at a time.
class PairReader {
public:
    static constexpr std::size_t defaultChunkSize = std::size_t{1} << 20;

    // `chunkSize` is how much is read at a time; small values exist so tests
    // can put every token across a chunk boundary.
    explicit PairReader(std::FILE* file, std::size_t chunkSize = defaultChunkSize);

    // True with the next pair when both numbers convert and both are finite;
    // false at the end of the input, at a pair that does not convert
    // completely, and at a number that reads as infinite or NaN. Once false,
    // always false.
    bool next(float& x, float& y);

    // next(), also saying where the pair lies in the input: `begin` the byte
    // offset of its x, `end` that of the byte after its y. The same pairs as
    // next() gives, each the longer way, so the program reads with next():
    // this is for the page's editor, which must know which text is which pair.
    bool nextPlaced(float& x, float& y, int64_t& begin, int64_t& end);

    // Whether the input ended because memory for the read buffer ran out,
    // not because of what it holds.
    bool ranOutOfMemory() const { return outOfMemory_; }

    // Where reading stopped, once next() has returned false: the byte offset
    // from the start of the input of the first number of the pair that was
    // not read (the token that did not convert, or the number before it);
    // -1 when the input ended cleanly after a whole pair, or has not ended.
    int64_t stoppedAt() const { return stoppedAt_; }

private:
    // next() for whatever its quick path leaves: numbers of other forms or
    // across the end of the buffer, the end of the input.
    bool nextInFull(float& x, float& y);
    // Converts the next number into `value`; false when there is none, it
    // does not convert, or it is not finite. numberAt_ is then where it
    // begins, or -1 when the input ended before it.
    bool readNumber(float& value);
    // The offset in the input of a byte of the data.
    int64_t offsetOf(const char* p) const { return bytesRead_ - (end_ - p); }
    // Keeps the unread bytes from pos_ on, moves them to the front and reads
    // more after them, growing the buffer when they already fill it. False
    // when nothing more could be read.
    bool refill();

    std::FILE* file_;
    PaddedBuffer buffer_;
    std::size_t chunkSize_;
    // The unread data, inside the buffer's data or at its noData().
    const char* pos_;
    const char* end_;
    bool eof_ = false;
    bool ended_ = false;
    bool outOfMemory_ = false;
    int64_t bytesRead_ = 0;
    int64_t numberAt_ = -1;
    int64_t pairAt_ = -1;  // where the pair nextInFull read last begins
    int64_t stoppedAt_ = -1;
};
