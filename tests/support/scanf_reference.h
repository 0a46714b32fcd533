#pragma once

// What the point reader must read: the pairs fscanf(f, "%f %f", ...) gives,
// up to the first pair that fails or is not finite, except that a hex float
// is taken correctly rounded. C asks that of a conversion in a binary radix,
// and glibc's strtof, and so its fscanf, rounds some hex results below the
// normal range wrongly; the correct value is worked out here exactly, in
// GMP's rationals, from the characters fscanf took.

#include <gmpxx.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scanf_reference {

// A float's exact value.
inline mpq_class exactly(float f) {
    mpq_class q;
    mpq_set_d(q.get_mpq_t(), static_cast<double>(f));
    return q;
}

// The float nearest the positive finite `x`, ties to even, infinity beyond
// the largest float's rounding bound.
inline float nearestFloat(const mpq_class& x) {
    float f = static_cast<float>(x.get_d());  // within an ulp or two of the answer
    if (!std::isfinite(f)) f = 0x1.fffffep127f;
    const auto better = [&](float a, float b) {  // b nearer than a, or as near and even
        if (!std::isfinite(b)) return false;
        const mpq_class da = abs(x - exactly(a)), db = abs(x - exactly(b));
        if (db != da) return db < da;
        return (std::bit_cast<uint32_t>(b) & 1) == 0;
    };
    for (bool moved = true; moved;) {
        moved = false;
        for (const float towards : {0.0f, INFINITY}) {
            const float g = std::nextafter(f, towards);
            if (g != f && better(f, g)) f = g, moved = true;
        }
    }
    // above the largest float by half its ulp or more is infinity
    const mpq_class limit = exactly(0x1.fffffep127f) + exactly(0x1p103f);
    return x >= limit ? INFINITY : f;
}

// The hex float a conversion makes of `text` ("0x..." with its sign taken
// off), as strtof reads it: the longest prefix that is one, an exponent
// letter without digits left out.
inline float exactHexFloat(std::string_view text) {
    std::size_t at = 2;
    mpz_class digits = 0;
    long exponent = 0;
    bool afterDot = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !afterDot) {
            afterDot = true;
            continue;
        }
        const int value = c >= '0' && c <= '9' ? c - '0' : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10 : -1;
        if (value < 0) break;
        digits = digits * 16 + value;
        if (afterDot) exponent -= 4;
    }
    if (at + 1 < text.size() && (text[at] | 0x20) == 'p') {
        std::size_t e = at + 1;
        const bool negative = text[e] == '-';
        if (text[e] == '-' || text[e] == '+') ++e;
        long written = 0;
        bool any = false;
        for (; e < text.size() && text[e] >= '0' && text[e] <= '9'; ++e, any = true)
            written = std::min(written * 10 + (text[e] - '0'), 1000000L);
        if (any) exponent += negative ? -written : written;
    }
    if (digits == 0) return 0.0f;
    mpq_class x = digits;
    mpz_class power = 1;
    mpz_mul_2exp(power.get_mpz_t(), power.get_mpz_t(), static_cast<unsigned long>(std::labs(exponent)));
    if (exponent >= 0) {
        x *= power;
    } else {
        x /= power;
    }
    return nearestFloat(x);
}

// One number as fscanf "%f" reads it, and the characters it took.
inline bool scanNumber(std::FILE* f, const std::string& text, float& value) {
    int start = -1;
    int end = -1;
    const long before = std::ftell(f);
    if (std::fscanf(f, " %n%f%n", &start, &value, &end) != 1 || end < 0) return false;
    std::string_view token(text.data() + before + start, static_cast<std::size_t>(end - start));
    const bool negative = !token.empty() && token[0] == '-';
    if (!token.empty() && (token[0] == '-' || token[0] == '+')) token.remove_prefix(1);
    if (token.size() > 1 && token[0] == '0' && (token[1] | 0x20) == 'x' && std::isfinite(value)) {
        value = exactHexFloat(token);
        if (negative) value = -value;
    }
    return true;
}

// The pairs of `text` (in the stream `f`, at its start) as the reader must read them.
inline std::vector<std::pair<float, float>> pairsOf(std::FILE* f, const std::string& text) {
    std::vector<std::pair<float, float>> pairs;
    float x = 0;
    float y = 0;
    while (scanNumber(f, text, x) && scanNumber(f, text, y) && std::isfinite(x) && std::isfinite(y))
        pairs.emplace_back(x, y);
    return pairs;
}

}  // namespace scanf_reference
