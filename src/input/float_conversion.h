#pragma once

#include <bit>
#include <cstdint>

// Text to float, correctly rounded: plain decimals of at most 19 digits by
// the reader's own exact path, hex floats by its own exact conversion, any
// other decimal by the library's. The short decimals are the hot ones, and
// stay inline.
namespace reader_detail {

// Exact powers of ten in double; 10^19 is the largest a fraction of at most
// 19 digits needs.
inline constexpr double exactPowerOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                             1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
// Their inverses, rounded to double.
inline constexpr double inversePowerOfTen[] = {1e0,   1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,
                                               1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15, 1e-16, 1e-17, 1e-18, 1e-19};

// digits / 10^fractionDigits correctly rounded to float, for digits up to
// 2^53, which a double holds exactly; false when this way cannot be sure of
// it. The quotient is 0 or lies between 1e-19 and 2^53, inside the normal
// floats.
//
// The product of the digits with the rounded inverse power has two roundings
// in it, so it lies less than 2.0000001 units of the double's last place from
// the true quotient; it rounds to the same float as the quotient unless a
// midpoint between two floats lies within two units of it. Then the division
// decides: the quotient of two exact doubles is the correctly rounded double,
// and rounding that to float gives the correctly rounded float unless the
// double lies exactly halfway between two floats (then the true value may lie
// on either side), which is left to the full conversion.
inline bool exactDigitsToFloat(uint64_t digits, int fractionDigits, float& value) {
    const double exact = static_cast<double>(static_cast<int64_t>(digits));
    constexpr uint64_t belowFloatPrecision = (uint64_t{1} << 29) - 1;
    constexpr uint64_t halfway = uint64_t{1} << 28;
    const double product = exact * inversePowerOfTen[fractionDigits];
    if ((std::bit_cast<uint64_t>(product) & belowFloatPrecision) - (halfway - 2) > 4) [[likely]] {
        value = static_cast<float>(product);
        return true;
    }
    const double quotient = exact / exactPowerOfTen[fractionDigits];
    if ((std::bit_cast<uint64_t>(quotient) & belowFloatPrecision) == halfway) return false;
    value = static_cast<float>(quotient);
    return true;
}

// The same for any digits of at most 19.
inline bool shortDecimalToFloat(uint64_t digits, int fractionDigits, float& value) {
    return digits <= (uint64_t{1} << 53) && exactDigitsToFloat(digits, fractionDigits, value);
}

// The decimal number at [begin, end), digits with at most one dot and an
// optional exponent, without a sign, as strtof converts it: correctly
// rounded, infinite past the largest float, zero or subnormal below the
// smallest normal one.
float decimalToFloat(const char* begin, const char* end);

// The hex float at [p, end), "0x", hex digits with at most one dot, and an
// optional binary exponent ("p", a sign, decimal digits), without a sign,
// correctly rounded to the nearest float, ties to even, as C asks of a
// conversion in a binary radix. The platform's strtof is not used here:
// glibc's rounds some results below the normal range wrongly, and the same
// text must give the same float wherever the reader runs.
float hexToFloat(const char* p, const char* end);

}  // namespace reader_detail
