// The program's observer of the trace: whatever the pieces, the stream gets
// exactly their bytes, in order, across every flush of its buffer, though
// each piece is copied as a whole slot.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "driver/console_trace.h"

namespace {

using Pieces = std::vector<std::string_view>;

// Failures come back as text too: no case's pieces join up to either message, so the caller's
// comparison fails instead of passing by accident.
std::string writtenBy(const Pieces& pieces) {
    std::FILE* stream = std::tmpfile();
    if (stream == nullptr) return "no temporary file";
    {
        ConsoleTrace trace(stream);
        for (const std::string_view piece : pieces) trace.trace(piece);
    }
    // Measured only after the block above has destroyed the trace, since bytes still held in its
    // buffer would be missing from the count. The stream started empty, so the position is the
    // number of bytes written.
    std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
    // A stream open for update needs a repositioning between writing and reading.
    std::rewind(stream);
    const std::size_t got = std::fread(text.data(), 1, text.size(), stream);
    std::fclose(stream);
    return got == text.size() ? text : "short read";
}

// `count` pieces of the line, then digits up to `total` bytes.
Pieces filledTo(std::size_t total, std::string_view line, std::size_t count) {
    // The lines must not exceed `total` by themselves, as nothing is taken away again. With a
    // 10-byte line, count 2 and total 25, they give 20 bytes and the loop adds five digits.
    Pieces pieces(count, line);
    for (std::size_t bytes = count * line.size(); bytes < total; ++bytes) pieces.push_back(codeDigit(7));
    return pieces;
}

Pieces withTail(Pieces pieces, const Pieces& tail) {
    pieces.insert(pieces.end(), tail.begin(), tail.end());
    return pieces;
}

struct TraceCase {
    // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // A function, so the pieces are built when the test runs, not when it is registered.
    std::function<Pieces()> pieces;
    friend void PrintTo(const TraceCase& c, std::ostream* os) { *os << c.name; }
};

class ConsoleTraceCases : public ::testing::TestWithParam<TraceCase> {};

TEST_P(ConsoleTraceCases, WritesExactlyThePiecesInOrder) {
    const Pieces pieces = GetParam().pieces();
    std::string expected;
    for (const std::string_view piece : pieces) expected += piece;
    EXPECT_EQ(writtenBy(pieces), expected);
}

// Taken from the class, so the boundary cases move with its buffer size.
constexpr std::size_t full = ConsoleTrace::capacity;

INSTANTIATE_TEST_SUITE_P(
    Driver, ConsoleTraceCases,
    ::testing::Values(
        TraceCase{"Nothing", [] { return Pieces{}; }},
        TraceCase{"EveryPieceOnce",
                  [] {
                      Pieces pieces{upperLeftLine, upperRightLine};
                      for (int code = 0; code <= 9; ++code) pieces.push_back(codeDigit(code));
                      return pieces;
                  }},
        // a slot copied at the very end of the buffer, then the flush
        TraceCase{"LongestPieceWhereTheBufferIsFull",
                  [] { return withTail(filledTo(full, upperLeftLine, full / 10), {upperRightLine, codeDigit(9), upperLeftLine}); }},
        TraceCase{"LongestPieceOneByteShortOfFull",
                  [] { return withTail(filledTo(full - 1, upperRightLine, full / 11), {upperRightLine, upperRightLine}); }},
        TraceCase{"DigitOneBytePastFull",
                  [] { return withTail(filledTo(full + 1, upperLeftLine, full / 10), {codeDigit(6), upperLeftLine}); }},
        TraceCase{"ManyBuffersOfMixedPieces",
                  [] {
                      // The fixed seed repeats the same sequence on every run.
                      std::mt19937 random(3);
                      Pieces pieces;
                      for (int i = 0; i < 100000; ++i) {
                          const unsigned kind = random() % 6;
                          // Kinds 2 to 5 become the digits 6 to 9, so about a third of the pieces
                          // are lines.
                          pieces.push_back(kind == 0 ? upperLeftLine : kind == 1 ? upperRightLine : codeDigit(int(4 + kind)));
                      }
                      return pieces;
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
