#pragma once

// The characters the reader tells apart, as the "C" locale classifies them:
// the program never leaves it, and fscanf's "%f" follows it.
namespace reader_detail {

inline bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }
inline bool isHexDigit(char c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }
inline char lower(char c) { return static_cast<char>(c | 0x20); }  // only ever compared with letters
inline bool isSign(char c) { return c == '-' || c == '+'; }

}  // namespace reader_detail
