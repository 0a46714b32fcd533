#include "input/float_conversion.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "input/char_class.h"

namespace reader_detail {

namespace {

float strtofOf(const char* begin, const char* end) {
    const std::string text(begin, end);
    return std::strtof(text.c_str(), nullptr);
}

inline unsigned hexValue(char c) { return isDigit(c) ? unsigned(c - '0') : unsigned(lower(c) - 'a' + 10); }

}  // namespace

float decimalToFloat(const char* begin, const char* end) {
    float value = 0;
#if defined(__cpp_lib_to_chars)
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // Out of range leaves value untouched; strtof then gives the
    // overflow's infinity or the underflow's zero or subnormal as scanf does.
    if (ec != std::errc{} || ptr != end) value = strtofOf(begin, end);
#else
    // a standard library without std::from_chars for floats (libc++ 14,
    // the WebAssembly build): its strtof rounds correctly as well
    value = strtofOf(begin, end);
#endif
    return value;
}

float hexToFloat(const char* p, const char* end) {
    p += 2;  // "0x"
    // value = (mantissa, then further digits if any are not 0) * 2^exponent,
    // the mantissa holding the first 57 to 60 significant bits
    uint64_t mantissa = 0;
    int64_t exponent = 0;
    bool sticky = false;
    bool afterDot = false;
    for (; p != end && (isHexDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            afterDot = true;
        } else if (mantissa >> 56 == 0) {
            mantissa = mantissa << 4 | hexValue(*p);
            exponent -= afterDot ? 4 : 0;
        } else {
            sticky = sticky || *p != '0';
            exponent += afterDot ? 0 : 4;
        }
    }
    if (p != end) {
        ++p;  // 'p'
        const bool negative = *p == '-';
        p += *p == '-' || *p == '+';
        // beyond a million the float is 0 or infinite whatever the digits say
        int64_t written = 0;
        for (; p != end; ++p) written = std::min<int64_t>(written * 10 + (*p - '0'), 1000000);
        exponent += negative ? -written : written;
    }
    if (mantissa == 0) return 0.0f;
    // Keep 24 bits from the highest, or fewer, down to 2^-149, below 2^-126.
    const int64_t scale = 63 - std::countl_zero(mantissa) + exponent;
    if (scale > 127) return INFINITY;
    const int64_t lowestKept = std::max<int64_t>(scale - 23, -149);
    const int64_t drop = lowestKept - exponent;
    if (drop <= 0) return std::ldexp(static_cast<float>(mantissa), static_cast<int>(exponent));  // exact
    if (drop > 64) return 0.0f;  // below half the smallest subnormal
    uint64_t kept = drop == 64 ? 0 : mantissa >> drop;
    const uint64_t rest = drop == 64 ? mantissa : mantissa & ((uint64_t{1} << drop) - 1);
    const uint64_t half = uint64_t{1} << (drop - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) ++kept;
    // at most 2^24, exact in a float; a carry past 2^128 gives infinity
    return std::ldexp(static_cast<float>(kept), static_cast<int>(lowestKept));
}

}  // namespace reader_detail
