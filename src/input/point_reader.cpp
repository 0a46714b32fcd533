#include "input/point_reader.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "input/char_class.h"
#include "input/float_conversion.h"
#include "input/number_token.h"
#include "input/quick_scan.h"

using reader_detail::isSpace;
using reader_detail::plainNumber;
using reader_detail::quickNumber;
using reader_detail::Scan;
using reader_detail::scanNumber;
using reader_detail::skipSpaces;

namespace {

// The value of the characters the token rule found to convert, the sign
// applied to the converted magnitude.
float convert(const Scan& s) {
    const float value = s.hex ? reader_detail::hexToFloat(s.convBegin, s.convEnd)
                              : reader_detail::decimalToFloat(s.convBegin, s.convEnd);
    return s.negative ? -value : value;
}

}  // namespace

PairReader::PairReader(std::FILE* file, std::size_t chunkSize)
    : file_(file), chunkSize_(chunkSize < 1 ? 1 : chunkSize), pos_(PaddedBuffer::noData()), end_(pos_) {}

bool PairReader::refill() {
    if (eof_ || ended_) return false;
    if (!buffer_.allocated()) {
        if (!buffer_.allocate(chunkSize_)) {
            ended_ = outOfMemory_ = true;
            return false;
        }
        pos_ = end_ = buffer_.data();
    }
    const std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (kept == buffer_.capacity()) {
        // one number longer than the buffer: make room for the rest of it
        if (!buffer_.grow()) {
            ended_ = outOfMemory_ = true;
            return false;
        }
    } else if (kept > 0 && pos_ != buffer_.data()) {
        std::memmove(buffer_.data(), pos_, kept);
    }
    char* base = buffer_.data();
    const std::size_t got = std::fread(base + kept, 1, buffer_.capacity() - kept, file_);
    pos_ = base;
    end_ = base + kept + got;
    bytesRead_ += static_cast<int64_t>(got);
    buffer_.endDataAt(kept + got);
    if (got == 0) eof_ = true;
    return got != 0;
}

bool PairReader::readNumber(float& value) {
    for (;;) {
        pos_ = skipSpaces(pos_);
        if (pos_ != end_) break;
        if (!refill()) {
            numberAt_ = -1;
            return false;
        }
    }
    numberAt_ = offsetOf(pos_);
    {
        const char* p = pos_;
        if (quickNumber(p, value) || plainNumber(p, value)) {
            pos_ = p;
            return true;
        }
    }

    Scan s = scanNumber(pos_, end_, eof_);
    while (s.status == Scan::needMore) {
        if (!refill() && ended_) return false;
        s = scanNumber(pos_, end_, eof_);
    }
    if (s.status != Scan::number) return false;
    value = convert(s);
    pos_ = s.stop;
    return std::isfinite(value);
}

[[gnu::noinline]] bool PairReader::nextInFull(float& x, float& y) {
    if (ended_) return false;
    float a = 0;
    float b = 0;
    // A NaN would break the sort's ordering and infinities every geometric
    // test, so such a pair ends the input like a token that is not a number.
    const bool first = readNumber(a);
    pairAt_ = numberAt_;
    if (!first || !readNumber(b)) {
        stoppedAt_ = pairAt_;
        ended_ = true;
        // nothing more for the quick path either
        pos_ = end_ = PaddedBuffer::noData();
        return false;
    }
    x = a;
    y = b;
    return true;
}

bool PairReader::next(float& x, float& y) {
    // Both numbers of the usual pair at once; whatever else, a number across
    // the end of the buffer included, goes the longer way from the start of
    // the pair.
    const char* p = pos_;
    float a;
    float b;
    if (quickNumber(p, a) && quickNumber(p, b)) [[likely]] {
        pos_ = p;
        x = a;
        y = b;
        return true;
    }
    return nextInFull(x, y);
}

bool PairReader::nextPlaced(float& x, float& y, int64_t& begin, int64_t& end) {
    if (!nextInFull(x, y)) return false;
    begin = pairAt_;
    // The quick conversions take the blank after a number with it; the full
    // scan stops right after the number, whose last byte is no blank.
    end = offsetOf(pos_) - (isSpace(pos_[-1]) ? 1 : 0);
    return true;
}
