#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

// Eight bytes of text as one 64-bit word: which of them are digits or white
// space, and the value of the digits, without a loop over the bytes.
namespace reader_detail {

// Eight bytes from p, the first in the lowest byte.
inline uint64_t load8(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
}

constexpr uint64_t everyByte(uint8_t b) { return 0x0101010101010101u * b; }

// With x the eight bytes xor '0' (so digits become 0 to 9): the top bit of
// every byte that is not a digit. No byte carries into the next.
inline uint64_t nonDigitBytes(uint64_t x) {
    return (((x & everyByte(0x7F)) + everyByte(0x76)) | x) & everyByte(0x80);
}

// The top bit of every byte that is not white space (' ', '\t' to '\r').
inline uint64_t nonSpaceBytes(uint64_t w) {
    const uint64_t low = w & everyByte(0x7F);
    const uint64_t atLeastTab = low + everyByte(0x80 - '\t');
    const uint64_t aboveReturn = low + everyByte(0x80 - '\r' - 1);
    const uint64_t controlSpace = atLeastTab & ~aboveReturn & ~w;
    const uint64_t z = w ^ everyByte(' ');
    const uint64_t notBlank = ((z & everyByte(0x7F)) + everyByte(0x7F)) | z;
    return ~controlSpace & notBlank & everyByte(0x80);
}

// The value of eight decimal digits, given as byte values 0 to 9 with the
// first, most significant, in the lowest byte; by three multiplications.
inline uint64_t eightDigitsValue(uint64_t x) {
    x = x * 10 + (x >> 8);
    constexpr uint64_t pairs = 0x000000FF000000FFu;
    return (((x & pairs) * (100 + (uint64_t{1000000} << 32))) + (((x >> 16) & pairs) * (1 + (uint64_t{10000} << 32)))) >> 32;
}

// The value of the first n (0 to 8) of eight such digits: shifting them to
// the top bytes leaves zeros, leading zero digits, below them. Two shifts of
// up to 32, as no digits shift by 64.
inline uint64_t leadingDigitsValue(uint64_t x, int n) {
    const int half = 4 * (8 - n);
    return eightDigitsValue((x << half) << half);
}

inline constexpr uint64_t powerOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

}  // namespace reader_detail
