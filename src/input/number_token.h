#pragma once

// Which characters fscanf's "%f" takes as a number, and which of them it
// converts: the token rule, apart from any conversion.
namespace reader_detail {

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
Scan scanNumber(const char* p, const char* end, bool atEof);

}  // namespace reader_detail
