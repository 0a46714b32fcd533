#pragma once

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// A message's text with its values put in: "{0}", "{1}", ... in the text
// stand for the values, in whatever order the language wants them; "{{"
// is a "{". Numbers are written as the account writes them (to_chars: the
// shortest that reads back, a '.' before the decimals whatever the locale).
namespace language {

namespace format_detail {

// What format() writes into: a string, numbers by to_chars.
struct StringOut {
    std::string& text;
    StringOut& operator<<(std::string_view piece) {
        text.append(piece);
        return *this;
    }
    StringOut& operator<<(char c) {
        text.push_back(c);
        return *this;
    }
    template <typename T>
        requires std::is_arithmetic_v<T>
    StringOut& operator<<(T value) {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
};

template <typename Out, typename... Args>
void writeArgument(Out& out, std::size_t index, const Args&... args) {
    std::size_t k = 0;
    ((k++ == index ? (void)(out << args) : (void)0), ...);
}

}  // namespace format_detail

// Calls text(piece) for each piece of `pattern` written as it stands and
// value(index) for each place of a value, in order.
template <typename Text, typename Value>
void forEachPiece(std::string_view pattern, Text&& text, Value&& value) {
    std::size_t plain = 0;
    // the account writes millions of lines: from brace to brace
    for (std::size_t k = pattern.find('{'); k != std::string_view::npos; k = pattern.find('{', k)) {
        if (k + 1 < pattern.size() && pattern[k + 1] == '{') {
            text(pattern.substr(plain, k + 1 - plain));
            plain = k += 2;
            continue;
        }
        std::size_t index = 0, end = k + 1;
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9') index = index * 10 + (pattern[end++] - '0');
        if (end < pattern.size() && pattern[end] == '}' && end > k + 1) {
            text(pattern.substr(plain, k - plain));
            value(index);
            plain = end + 1;
        }
        k = end;
    }
    text(pattern.substr(plain));
}

// Writes `pattern` to `out` (a TextOut, or anything with the same <<) with
// its values put in.
template <typename Out, typename... Args>
void formatTo(Out& out, std::string_view pattern, const Args&... args) {
    forEachPiece(
        pattern, [&](std::string_view piece) { out << piece; },
        [&](std::size_t index) { format_detail::writeArgument(out, index, args...); });
}

// A text with its values' places found once: for a line written many
// times (the account's steps), where finding them each time would cost
// more than writing it.
class Pattern {
public:
    explicit Pattern(std::string_view pattern) {
        forEachPiece(
            pattern,
            [this](std::string_view piece) {
                if (!piece.empty()) pieces_.push_back(Piece{piece, -1});
            },
            [this](std::size_t index) { pieces_.push_back(Piece{{}, static_cast<int>(index)}); });
    }

    template <typename Out, typename... Args>
    void writeTo(Out& out, const Args&... args) const {
        for (const Piece& piece : pieces_) {
            if (piece.value < 0) {
                out << piece.text;
            } else {
                format_detail::writeArgument(out, static_cast<std::size_t>(piece.value), args...);
            }
        }
    }

private:
    struct Piece {
        std::string_view text;
        int value;  // the index of the value written here, or -1 for `text`
    };
    std::vector<Piece> pieces_;
};

// The same as a new string.
template <typename... Args>
std::string format(std::string_view pattern, const Args&... args) {
    std::string text;
    format_detail::StringOut out{text};
    formatTo(out, pattern, args...);
    return text;
}

}  // namespace language
