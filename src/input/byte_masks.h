#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/byte_words.h"

// Sixteen bytes of text at once, for the quick path's short decimals: bit
// masks of their characters, and the digits of a number's two parts. By
// SSE2 where it is there; otherwise, and with HULLVIEW_PORTABLE_READER (so
// tests can check it), the same by 64-bit words.
namespace reader_detail {

// Some characters of the sixteen bytes at q, as bit masks (bit i for byte
// q[i]).
struct ByteMasks {
    unsigned body;    // '+' to '9': the digits, the dot, the signs, ',' and '/'
    unsigned digits;  // '0' to '9'
    unsigned dots;    // '.'
};

// A short plain decimal in two parts of at most eight digits: the whole part
// ends before q[dot], the fraction part before q[end].
struct Parts {
    int dot;
    int end;
    int wholeDigits;
    int fractionDigits;
};

#if defined(__SSE2__) && !defined(HULLVIEW_PORTABLE_READER)

inline ByteMasks classify(const char* q) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    // '+' moved to -128: the body is then -128 to -114 and the digits -123 to
    // -114, as signed bytes
    const __m128i moved = _mm_add_epi8(bytes, _mm_set1_epi8(static_cast<char>(0x80 - '+')));
    const __m128i body = _mm_cmplt_epi8(moved, _mm_set1_epi8(-128 + ('9' - '+') + 1));
    const __m128i digit = _mm_and_si128(body, _mm_cmpgt_epi8(moved, _mm_set1_epi8(-128 + ('0' - '+') - 1)));
    const __m128i dot = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('.'));
    return {static_cast<unsigned>(_mm_movemask_epi8(body)), static_cast<unsigned>(_mm_movemask_epi8(digit)),
            static_cast<unsigned>(_mm_movemask_epi8(dot))};
}

// 0x0F in the last n of eight bytes loaded from keepLast + n: a mask that
// keeps the digit values of the n bytes that end where the load does.
alignas(16) inline constexpr unsigned char keepLast[16] = {0, 0, 0, 0, 0, 0, 0, 0, 15, 15, 15, 15, 15, 15, 15, 15};

// The digits of both parts at once: each part as the last bytes of an
// eight-byte lane, the bytes before it masked off, then summed up in pairs,
// fours and eights by multiply-adds.
inline uint64_t digitsOf(const char* q, const Parts& n) {
    const auto load = [](const void* at) { return _mm_loadl_epi64(static_cast<const __m128i*>(at)); };
    const __m128i text = _mm_unpacklo_epi64(load(q + n.dot - 8), load(q + n.end - 8));
    const __m128i keep = _mm_unpacklo_epi64(load(keepLast + n.wholeDigits), load(keepLast + n.fractionDigits));
    const __m128i values = _mm_and_si128(text, keep);
    const __m128i zero = _mm_setzero_si128();
    const __m128i tens = _mm_set_epi16(1, 10, 1, 10, 1, 10, 1, 10);
    const __m128i wholePairs = _mm_madd_epi16(_mm_unpacklo_epi8(values, zero), tens);
    const __m128i fractionPairs = _mm_madd_epi16(_mm_unpackhi_epi8(values, zero), tens);
    const __m128i fours = _mm_madd_epi16(_mm_packs_epi32(wholePairs, fractionPairs), _mm_set_epi16(1, 100, 1, 100, 1, 100, 1, 100));
    const __m128i eights = _mm_madd_epi16(_mm_packs_epi32(fours, fours), _mm_set_epi16(1, 10000, 1, 10000, 1, 10000, 1, 10000));
    const auto both = static_cast<uint64_t>(_mm_cvtsi128_si64(eights));
    return (both & 0xFFFFFFFFu) * powerOfTen[n.fractionDigits] + (both >> 32);
}

#else

// The top bit of each of eight bytes, gathered into the low eight bits.
inline unsigned topBits(uint64_t m) { return static_cast<unsigned>(((m >> 7) * 0x0102040810204080u) >> 56); }

inline ByteMasks classify(const char* q) {
    ByteMasks m{0, 0, 0};
    for (int half = 1; half >= 0; --half) {
        const uint64_t w = load8(q + 8 * half);
        const uint64_t low = w & everyByte(0x7F);
        const uint64_t atLeastPlus = (low + everyByte(0x80 - '+')) & ~w;
        const uint64_t atLeastZero = (low + everyByte(0x80 - '0')) & ~w;
        const uint64_t aboveNine = low + everyByte(0x80 - '9' - 1);
        const uint64_t z = w ^ everyByte('.');
        const uint64_t notDot = ((z & everyByte(0x7F)) + everyByte(0x7F)) | z;
        m.body = m.body << 8 | topBits(atLeastPlus & ~aboveNine & everyByte(0x80));
        m.digits = m.digits << 8 | topBits(atLeastZero & ~aboveNine & everyByte(0x80));
        m.dots = m.dots << 8 | topBits(~notDot & everyByte(0x80));
    }
    return m;
}

inline uint64_t digitsOf(const char* q, const Parts& n) {
    const int sign = n.dot - n.wholeDigits;
    return leadingDigitsValue(load8(q + sign) ^ everyByte('0'), n.wholeDigits) * powerOfTen[n.fractionDigits] +
           leadingDigitsValue(load8(q + n.dot + 1) ^ everyByte('0'), n.fractionDigits);
}

#endif

}  // namespace reader_detail
