#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "input/byte_masks.h"
#include "input/byte_words.h"
#include "input/char_class.h"
#include "input/float_conversion.h"
#include "input/padded_buffer.h"

// The reader's quick path: the plain decimals nearly every point file holds,
// read from the buffer by masks and words instead of the general token scan.
// Inline, as the reader runs it for every number.
namespace reader_detail {

// The quick path loads without bounds checks; the zero bytes around the
// data in the buffer make that sound. A zero byte is neither a digit, a dot,
// a sign nor white space, so every run of those stops at the end of the data,
// and every load starts at or before that end: the widest, classify()'s
// sixteen bytes, reaches sixteen bytes from it. In front, digitsOf() loads
// the eight bytes before a number's dot, which may be the first byte of the
// data.
inline constexpr std::size_t quickReachBehind = 16;
inline constexpr std::size_t quickReachInFront = 8;
static_assert(PaddedBuffer::backSlack >= quickReachBehind && PaddedBuffer::frontSlack >= quickReachInFront);

// Appends the run of digits at p to `digits` and adds its length to `count`,
// eight digits at a time; returns the byte after the run. Once `count` passes
// 19 it stops early, as such numbers go the general way.
inline const char* takeDigits(const char* p, uint64_t& digits, int& count) {
    for (;;) {
        const uint64_t x = load8(p) ^ everyByte('0');
        const uint64_t nonDigit = nonDigitBytes(x);
        if (nonDigit == 0) {
            digits = digits * powerOfTen[8] + eightDigitsValue(x);
            count += 8;
            p += 8;
            if (count > 19) return p;
            continue;
        }
        const int run = std::countr_zero(nonDigit) / 8;
        digits = digits * powerOfTen[run] + leadingDigitsValue(x, run);
        count += run;
        return p + run;
    }
}

// The first byte at or after p that is not white space; never past the end
// of the data. Numbers are mostly one byte of white space apart, which the
// quick path takes with the number before, so the loop is kept out of line.
[[gnu::noinline]] inline const char* skipSpaceRun(const char* p) {
    for (;; p += 8) {
        const uint64_t nonSpace = nonSpaceBytes(load8(p));
        if (nonSpace != 0) return p + std::countr_zero(nonSpace) / 8;
    }
}

inline const char* skipSpaces(const char* p) { return isSpace(*p) ? skipSpaceRun(p) : p; }

// Nearly every number in a point file is a short plain decimal followed by
// white space ("123.456789\n"): an optional sign, digits, an optional dot
// and more digits. Such a number takes exactly these characters and converts
// them whole, without the general scan. This takes those of at most eight
// digits before the dot and eight after it, after the white space before
// them, from masks over their bytes, without a loop over the characters. On
// success `p` moves past the number and the white space byte after it.
inline bool quickNumber(const char*& p, float& value) {
    const char* q = skipSpaces(p);
    const ByteMasks m = classify(q);
    Parts n{};
    n.end = std::countr_zero(~m.body);  // at most 16
    const unsigned nonDigits = ~m.digits & ((1u << n.end) - 1);
    const unsigned dot = nonDigits & m.dots;
    // anything else that is not a digit must be a sign in front
    const unsigned sign = nonDigits & ~dot;
    n.dot = std::countr_zero(dot | (1u << n.end));
    n.wholeDigits = n.dot - static_cast<int>(sign);
    n.fractionDigits = n.end - n.dot - (dot != 0);
    if (sign > 1 || (sign != 0 && !isSign(*q)) || (dot & (dot - 1)) != 0 || n.wholeDigits > 8 || n.fractionDigits > 8 ||
        n.wholeDigits + n.fractionDigits == 0 || !isSpace(q[n.end]))
        return false;
    // With a dot, sixteen bytes hold at most fifteen digits; without one the
    // whole part has at most eight: exact in a double.
    if (!exactDigitsToFloat(digitsOf(q, n), n.fractionDigits, value)) return false;
    if (*q == '-') value = -value;
    p = q + n.end + 1;
    return true;
}

// What the quick path leaves, without the limits of sixteen bytes and eight
// digits a part: up to 19 digits, several runs of eight at a time.
inline bool plainNumber(const char*& p, float& value) {
    const char* q = p;
    const bool negative = *q == '-';
    q += negative || *q == '+';
    uint64_t digits = 0;
    int count = 0;
    q = takeDigits(q, digits, count);
    int fractionDigits = 0;
    if (*q == '.') {
        const int wholeDigits = count;
        q = takeDigits(q + 1, digits, count);
        fractionDigits = count - wholeDigits;
    }
    if (count < 1 || count > 19 || !isSpace(*q) || !shortDecimalToFloat(digits, fractionDigits, value)) return false;
    if (negative) value = -value;
    p = q + 1;
    return true;
}

}  // namespace reader_detail
