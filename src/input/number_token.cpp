#include "input/number_token.h"

#include "input/char_class.h"

namespace reader_detail {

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

}  // namespace reader_detail
