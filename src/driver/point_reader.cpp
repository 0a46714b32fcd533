#include "driver/point_reader.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// isspace of the "C" locale, which the program never leaves
inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline char lower(char c) { return static_cast<char>(c | 0x20); }  // only ever compared with letters

// What glibc's "%f" makes of the characters at the start of a number.
struct Scan {
    enum Status {
        needMore,  // the number may go on past the bytes at hand
        failed,    // the conversion fails: no number, or it is NaN or infinite
        number,    // [convBegin, convEnd) is what strtof converts
    } status = failed;
    const char* stop = nullptr;  // first byte the conversion leaves unread
    const char* convBegin = nullptr;
    const char* convEnd = nullptr;
    bool negative = false;
    bool hex = false;
};

// Follows the character loop of glibc's scanf for a floating-point
// conversion: it takes characters as long as they can continue a number
// (digits, one dot, one exponent letter with a sign right after it), even
// when they then do not convert ("1e+" takes three characters and converts
// "1"). `p` is at the first byte after the leading white space. With `atEof`
// false, reaching `end` asks for more bytes instead of ending the number.
Scan scanNumber(const char* p, const char* end, bool atEof) {
    Scan s;
    const auto more = [&] {
        s.status = Scan::needMore;
        return s;
    };
    if (*p == '+' || *p == '-') {
        s.negative = *p == '-';
        ++p;
        if (p == end) return atEof ? s : more();
    }
    // "nan", "inf" and "infinity", if they convert, are not finite, and so
    // end the input just like a failed conversion does.
    if (lower(*p) == 'n' || lower(*p) == 'i') return s;

    s.convBegin = p;
    bool gotDigit = false;
    bool gotDot = false;
    bool gotExponent = false;
    bool afterExponentLetter = false;
    bool exponentHasDigit = false;
    const char* mantissaEnd = nullptr;
    if (*p == '0') {
        ++p;
        if (p == end && !atEof) return more();
        if (p != end && lower(*p) == 'x') {
            s.hex = true;
            ++p;
        } else {
            gotDigit = true;
        }
    }
    const char exponentLetter = s.hex ? 'p' : 'e';
    for (;; ++p) {
        if (p == end) {
            if (!atEof) return more();
            break;
        }
        const char c = *p;
        if (isDigit(c)) {
            gotDigit = true;
            exponentHasDigit = gotExponent;
            afterExponentLetter = false;
        } else if (s.hex && !gotExponent && isHexDigit(c)) {
            gotDigit = true;
        } else if (afterExponentLetter && (c == '+' || c == '-')) {
            afterExponentLetter = false;
        } else if (gotDigit && !gotExponent && lower(c) == exponentLetter) {
            gotExponent = gotDot = afterExponentLetter = true;
            mantissaEnd = p;
        } else if (!gotDot && c == '.') {
            gotDot = true;
        } else {
            break;
        }
    }
    s.stop = p;

    if (s.hex) {
        if (p == s.convBegin + 2) return s;  // a bare "0x" fails
        if (!gotDigit) {
            // "0x." : strtof takes only the "0"
            s.hex = false;
            s.convEnd = s.convBegin + 1;
            s.status = Scan::number;
            return s;
        }
    } else if (!gotDigit) {
        return s;  // a sign or a dot alone
    }
    // An exponent without digits ("1e", "1e+") is left out of the conversion.
    s.convEnd = gotExponent && !exponentHasDigit ? mantissaEnd : p;
    s.status = Scan::number;
    return s;
}

// Exact powers of ten in double; 10^19 is the largest a fraction of at most
// 19 digits needs.
constexpr double exactPowerOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                      1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};

// digits / 10^fractionDigits correctly rounded to float, for at most 19
// digits; false when this way cannot be sure of it. The quotient of two exact
// doubles is the correctly rounded double, and rounding that to float gives
// the correctly rounded float unless the double lies exactly halfway between
// two floats (then the true value may lie on either side), which is left to
// the full conversion, as are results outside the normal float range.
bool shortDecimalToFloat(uint64_t digits, int fractionDigits, float& value) {
    if (digits == 0) {
        value = 0;
        return true;
    }
    if (digits > (uint64_t{1} << 53)) return false;
    const double quotient = static_cast<double>(digits) / exactPowerOfTen[fractionDigits];
    if (quotient < 0x1p-126 || quotient > 0x1.fffffep127) return false;
    const uint64_t bits = std::bit_cast<uint64_t>(quotient);
    constexpr uint64_t belowFloatPrecision = (uint64_t{1} << 29) - 1;
    constexpr uint64_t halfway = uint64_t{1} << 28;
    if ((bits & belowFloatPrecision) == halfway) return false;
    value = static_cast<float>(quotient);
    return true;
}

float strtofOf(const char* begin, const char* end) {
    const std::string text(begin, end);
    return std::strtof(text.c_str(), nullptr);
}

float convert(const Scan& s) {
    float value = 0;
    if (s.hex) {
        value = strtofOf(s.convBegin, s.convEnd);
    } else {
        const auto [ptr, ec] = std::from_chars(s.convBegin, s.convEnd, value);
        // Out of range leaves value untouched; strtof then gives the
        // overflow's infinity or the underflow's zero or subnormal as scanf does.
        if (ec != std::errc{} || ptr != s.convEnd) value = strtofOf(s.convBegin, s.convEnd);
    }
    return s.negative ? -value : value;
}

}  // namespace

PairReader::PairReader(std::FILE* file, std::size_t chunkSize)
    : file_(file), chunkSize_(chunkSize < 1 ? 1 : chunkSize) {}

bool PairReader::refill() {
    if (eof_ || ended_) return false;
    if (!buffer_) {
        buffer_.reset(static_cast<char*>(std::malloc(chunkSize_)));
        if (!buffer_) {
            ended_ = true;
            return false;
        }
        capacity_ = chunkSize_;
        pos_ = end_ = buffer_.get();
    }
    std::size_t kept = static_cast<std::size_t>(end_ - pos_);
    if (kept == capacity_) {
        // one number longer than the buffer: make room for the rest of it
        char* grown = static_cast<char*>(std::realloc(buffer_.get(), capacity_ * 2));
        if (grown == nullptr) {
            ended_ = true;  // as fscanf, which cannot hold the number either
            return false;
        }
        (void)buffer_.release();
        buffer_.reset(grown);
        capacity_ *= 2;
    } else if (kept > 0 && pos_ != buffer_.get()) {
        std::memmove(buffer_.get(), pos_, kept);
    }
    char* base = buffer_.get();
    const std::size_t got = std::fread(base + kept, 1, capacity_ - kept, file_);
    pos_ = base;
    end_ = base + kept + got;
    if (got == 0) eof_ = true;
    return got != 0;
}

bool PairReader::readNumber(float& value) {
    for (;;) {
        while (pos_ != end_ && isSpace(*pos_)) ++pos_;
        if (pos_ != end_) break;
        if (!refill()) return false;
    }

    // Nearly every number in a point file is a short plain decimal followed by
    // white space ("123.456789\n"): that takes exactly these characters and
    // converts them whole, without the general scan.
    {
        const char* p = pos_;
        const bool negative = *p == '-';
        if (negative || *p == '+') ++p;
        uint64_t digits = 0;
        const char* q = p;
        for (; q != end_ && isDigit(*q); ++q) digits = digits * 10 + static_cast<unsigned>(*q - '0');
        const auto wholeDigits = q - p;
        std::ptrdiff_t fractionDigits = 0;
        if (q != end_ && *q == '.') {
            const char* fraction = ++q;
            for (; q != end_ && isDigit(*q); ++q) digits = digits * 10 + static_cast<unsigned>(*q - '0');
            fractionDigits = q - fraction;
        }
        const auto allDigits = wholeDigits + fractionDigits;
        if (allDigits >= 1 && allDigits <= 19 && q != end_ && isSpace(*q) &&
            shortDecimalToFloat(digits, static_cast<int>(fractionDigits), value)) {
            if (negative) value = -value;
            pos_ = q;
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

bool PairReader::next(float& x, float& y) {
    if (ended_) return false;
    float a = 0;
    float b = 0;
    // A NaN would break the sort's ordering and infinities every geometric
    // test, so such a pair ends the input like a token that is not a number.
    if (!readNumber(a) || !readNumber(b)) {
        ended_ = true;
        return false;
    }
    x = a;
    y = b;
    return true;
}
