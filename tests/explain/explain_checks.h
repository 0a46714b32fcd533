/*
 * Turns the account's text back into values that tests can compare, by matching the literal
 * wording of its lines; a change of that wording has to be followed here. The quoted trace is
 * found line by line and decoded by unquoted, while joins and the outline are read as lists of
 * record numbers. Text that does not match is mostly passed over, so a missing heading shows up as
 * an empty result and not as an error. Capture stands apart from the parsing: write to its stream
 * first, then take the text once writing is finished.
 */
#pragma once

// What the explanation's tests share: text captured from a stream, the
// account's quoting read back, and the worked example's account.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace explain_checks {

// A stream into memory for its lifetime.
class Capture {
public:
    // The stream keeps the addresses of buffer_ and size_ and stores the final pointer and length
    // through them.
    Capture() : stream_(open_memstream(&buffer_, &size_)) {}
    ~Capture() {
        // Closing comes first because the stream may still write to the buffer; after that the
        // buffer belongs to the caller, who releases it with free.
        close();
        std::free(buffer_);
    }
    // A copy would share the stream and the buffer, and both destructors would release them.
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Null once text() has been called, so everything must be written before that.
    std::FILE* stream() { return stream_; }
    // Everything written; closes the stream.
    std::string text() {
        // buffer_ and size_ are only brought up to date by a flush or a close. A second call finds
        // the stream closed already and returns the same text.
        close();
        return std::string(buffer_, size_);
    }

private:
    void close() {
        // The null check lets text() and the destructor both call this while the stream is closed
        // once.
        if (stream_ != nullptr) std::fclose(stream_);
        stream_ = nullptr;
    }
    // Declared before stream_ so that these initialisers run before open_memstream is given the
    // addresses, and cannot overwrite what it stores.
    char* buffer_ = nullptr;
    size_t size_ = 0;
    std::FILE* stream_;
};

// The text of a double-quoted C string as the account writes it: \n, \\, \"
// and \xHH. Anything else after a backslash, or no quotes, gives "<bad>".
inline std::string unquoted(const std::string& quoted) {
    // The size test rejects a lone quote, which would otherwise count as both the opening and the
    // closing one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return "<bad>";
    std::string text;
    for (size_t k = 1; k + 1 < quoted.size(); ++k) {
        if (quoted[k] != '\\') {
            text += quoted[k];
            continue;
        }
        // Steps onto the character after the backslash. If that is the last character, the
        // backslash has escaped the closing quote and the string never ends.
        if (++k + 1 >= quoted.size()) return "<bad>";
        const char c = quoted[k];
        if (c == 'n') {
            text += '\n';
        } else if (c == '\\' || c == '"') {
            // Both hex digits must lie before the closing quote. For "\x41", six characters long,
            // k is 2 at the x and 5 < 6 holds; the digits 41 give the byte 65, and k moves on to
            // the last digit.
            text += c;
        } else if (c == 'x' && k + 3 < quoted.size()) {
            text += static_cast<char>(std::stoi(quoted.substr(k + 1, 2), nullptr, 16));
            k += 2;
        } else {
            return "<bad>";
        }
    }
    return text;
}

inline std::string shortest(float value) {
    char digits[32];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

// The account of the six records (0, 1), (2, 1), (4, 2), (6, 9), (7, 5),
// (9, 2): two base cases and one join of ten steps.
inline const std::string workedExampleAccount = R"(6 points read (hullview prints "\nuneto: 6", and its trace follows on that line)
sorted by x, then y; every line below names the records by these numbers:
  0 (0, 1)
  1 (2, 1)
  2 (4, 2)
  3 (6, 9)
  4 (7, 5)
  5 (9, 2)
base case 0..2: doubled area of 0, 1, 2 is 2, a left turn: 0 -> 1 -> 2 -> 0
base case 3..5: doubled area of 3, 4, 5 is 5, a left turn: 3 -> 4 -> 5 -> 3
join 0..5: left half 0..2, right half 3..5
  start: upper tangent 0-5, lower tangent 0-5
  1. upper left 0 -> 2 (fixed 5; prev 2, next 1), code 7: prev above, next below, moves to prev (the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes "7"
  2. lower left 0 -> 1 (fixed 5; prev 2, next 1), code 7: prev above, next below, moves to next (the lower tangent leaves no record below it: a neighbour below shows this line is not it yet, so the end moves there, to prev if both are); writes nothing
  3. upper right 5 -> 4 (fixed 2; prev 4, next 3), code 9: prev above, next above, moves to prev (the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes nothing
  4. lower right 5 stays (fixed 1; prev 4, next 3), code 9: prev above, next above, stays (the lower tangent leaves no record below it: neither neighbour is, nor on the line, so this end touches it); writes nothing
  5. upper left 2 -> 1 (fixed 4; prev 1, next 0), code 9: prev above, next above, moves to prev (the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes "gore levo\n9"
  6. upper right 4 -> 3 (fixed 1; prev 3, next 5), code 7: prev above, next below, moves to prev (the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes "gore desno\n"
  7. upper left 1 -> 0 (fixed 3; prev 0, next 2), code 7: prev above, next below, moves to prev (the upper tangent leaves no record above it: a neighbour above shows this line is not it yet, so the end moves there, to prev if both are); writes "gore levo\n7"
  8. upper right 3 stays (fixed 0; prev 5, next 4), code 1: prev below, next below, stays (the upper tangent leaves no record above it: neither neighbour is, nor on the line, so this end touches it); writes "gore desno\n"
  9. upper left 0 stays (fixed 3; prev 2, next 1), code 1: prev below, next below, stays (the upper tangent leaves no record above it: neither neighbour is, nor on the line, so this end touches it); writes "gore levo\n"
  10. lower left 1 stays (fixed 5; prev 0, next 2), code 9: prev above, next above, stays (the lower tangent leaves no record below it: neither neighbour is, nor on the line, so this end touches it); writes nothing
  tangents: upper 0-3, lower 1-5
  links: prev of 0 := 3, next of 3 := 0, next of 1 := 5, prev of 5 := 1
  cut off: 2, 4
final check against the exact hull: the outline holds every corner; the walk's outline is kept
outline, counter-clockwise from record 0 as the window draws it (4 records):
  0 (0, 1)
  1 (2, 1)
  5 (9, 2)
  3 (6, 9)
)";

// Every trace text the account quotes, in order, concatenated.
inline std::string quotedTrace(const std::string& account) {
    // The group keeps the surrounding quotes because unquoted expects them. An escaped quote does
    // not end the match, and steps ending in "writes nothing" add nothing.
    static const std::regex quote(R"(writes ("(?:[^"\\]|\\.)*")$)");
    std::string trace;
    std::istringstream lines(account);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, quote)) trace += unquoted(m[1].str());
    }
    return trace;
}

// The records of the outline that the account ends with, in its order.
inline std::vector<int32_t> reportedOutline(const std::string& account) {
    std::vector<int32_t> outline;
    const size_t start = account.find("\noutline, counter-clockwise from record 0");
    if (start == std::string::npos) return outline;
    // start is the newline before the heading, so the search from start + 1 finds the heading's
    // own end, and the records begin just after it.
    std::istringstream lines(account.substr(account.find('\n', start + 1) + 1));
    // stoi skips the indent and stops at the first non-digit, so "  5 (9, 2)" gives 5. Each line
    // after the heading must begin with a number, or stoi throws.
    for (std::string line; std::getline(lines, line);) outline.push_back(std::stoi(line));
    return outline;
}

// What the account says of one join.
struct JoinLines {
    int32_t lo = -1, hi = -1;
    bool failed = false;
    std::vector<int32_t> tangentEnds;  // upper left, upper right, lower left, lower right
    std::vector<int32_t> cutOff;
    std::vector<int32_t> exactHull;  // of a failed join, from lo
};

// Collects runs of digits only, so a hyphen separates and is never a sign: "upper 0-3, lower 1-5"
// gives 0, 3, 1, 5. Suits record numbers, not coordinates.
inline std::vector<int32_t> numbersIn(const std::string& text) {
    std::vector<int32_t> numbers;
    static const std::regex number(R"(\d+)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(std::stoi(it->str()));
    return numbers;
}

// A heading line opens a new entry and the detail lines after it fill the latest one, so the joins
// come out in the account's order. Lines of other kinds are ignored.
inline std::vector<JoinLines> reportedJoins(const std::string& account) {
    std::vector<JoinLines> joins;
    std::istringstream lines(account);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (std::regex_search(line, m, std::regex(R"(^join (\d+)\.\.(\d+):)"))) {
            joins.push_back({});
            joins.back().lo = std::stoi(m[1].str());
            joins.back().hi = std::stoi(m[2].str());
        } else if (joins.empty()) {
            // Skips what precedes the first join, so back() in the branches below always has an
            // entry.
            continue;
        } else if (line.starts_with("  tangents: ")) {
            joins.back().tangentEnds = numbersIn(line);
        } else if (line.starts_with("  cut off: ")) {
            joins.back().cutOff = numbersIn(line);
        } else if (line.starts_with("  the join fails")) {
            joins.back().failed = true;
        } else if (line.starts_with("  so its outline is replaced by the exact hull of its range, corners only: ")) {
            joins.back().exactHull = numbersIn(line.substr(line.find(':')));
            // The list closes its loop by repeating lo, so 0, 1, 3, 0 is kept as 0, 1, 3.
            joins.back().exactHull.pop_back();  // back at lo
        }
    }
    return joins;
}

}  // namespace explain_checks
