#include "input/point_reader.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "input/char_class.h"
#include "input/float_conversion.h"
#include "input/number_token.h"

using reader_detail::exactDigitsToFloat;
using reader_detail::isSign;
using reader_detail::isSpace;
using reader_detail::Scan;
using reader_detail::scanNumber;
using reader_detail::shortDecimalToFloat;

namespace {

float convert(const Scan& s) {
    const float value = s.hex ? reader_detail::hexToFloat(s.convBegin, s.convEnd)
                              : reader_detail::decimalToFloat(s.convBegin, s.convEnd);
    return s.negative ? -value : value;
}

// The quick path loads without bounds checks; the zero bytes around the
// data in the buffer make that sound. A zero byte is neither a digit, a dot,
// a sign nor white space, so every run of those stops at the end of the data,
// and every load starts at or before that end: the widest, classify()'s
// sixteen bytes, reaches sixteen bytes from it. In front, digitsOf() loads
// the eight bytes before a number's dot, which may be the first byte of the
// data.
constexpr std::size_t quickReachBehind = 16;
constexpr std::size_t quickReachInFront = 8;
static_assert(PaddedBuffer::backSlack >= quickReachBehind && PaddedBuffer::frontSlack >= quickReachInFront);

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

constexpr uint64_t powerOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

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
[[gnu::noinline]] const char* skipSpaceRun(const char* p) {
    for (;; p += 8) {
        const uint64_t nonSpace = nonSpaceBytes(load8(p));
        if (nonSpace != 0) return p + std::countr_zero(nonSpace) / 8;
    }
}

inline const char* skipSpaces(const char* p) { return isSpace(*p) ? skipSpaceRun(p) : p; }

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
alignas(16) constexpr unsigned char keepLast[16] = {0, 0, 0, 0, 0, 0, 0, 0, 15, 15, 15, 15, 15, 15, 15, 15};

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
bool plainNumber(const char*& p, float& value) {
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
