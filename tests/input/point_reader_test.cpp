// The reader against fscanf itself: for every text, the pairs PairReader gives
// must be bit for bit the pairs that fscanf(f, "%f %f", ...) gives, up to the
// first pair that fails or is not finite, hex floats correctly rounded where
// glibc's conversion is not; and it must stop where fscanf stopped. Where
// it says a pair lies must be the characters fscanf took for it.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "input/point_reader.h"
#include "support/scanf_reference.h"

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;  // bits, so -0 differs from +0

struct TextFile {
    explicit TextFile(const std::string& text) : file(std::tmpfile()) {
        if (!text.empty()) std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
    }
    ~TextFile() { std::fclose(file); }
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    std::FILE* file;
};

// fscanf's pairs, hex floats correctly rounded (see scanf_reference.h).
Pairs byFscanf(const std::string& text) {
    const TextFile in(text);
    Pairs pairs;
    for (const auto& [x, y] : scanf_reference::pairsOf(in.file, text))
        pairs.emplace_back(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y));
    return pairs;
}

Pairs byReader(const std::string& text, std::size_t chunkSize) {
    const TextFile in(text);
    PairReader reader(in.file, chunkSize);
    Pairs pairs;
    float x = 0;
    float y = 0;
    while (reader.next(x, y)) pairs.emplace_back(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y));
    EXPECT_FALSE(reader.next(x, y)) << "a reader that ended must stay ended";
    return pairs;
}

// Where fscanf stopped: the offset of the first number of the pair that
// failed or was not finite, after the white space before it; -1 when only
// white space followed the last whole pair.
int64_t stopByFscanf(const std::string& text) {
    const TextFile in(text);
    for (;;) {
        if (std::fscanf(in.file, " ") == EOF && std::feof(in.file)) return -1;
        const long at = std::ftell(in.file);
        float x = 0;
        float y = 0;
        const int got = std::fscanf(in.file, "%f %f", &x, &y);
        if (got == EOF) return -1;
        if (got < 2 || !std::isfinite(x) || !std::isfinite(y)) return at;
    }
}

int64_t stopByReader(const std::string& text, std::size_t chunkSize) {
    const TextFile in(text);
    PairReader reader(in.file, chunkSize);
    float x = 0;
    float y = 0;
    while (reader.next(x, y)) {
    }
    return reader.stoppedAt();
}

// Where each pair fscanf read lies: [after the white space before it, after
// "%f %f"), the characters the two conversions took.
using Spans = std::vector<std::pair<int64_t, int64_t>>;

Spans spansByFscanf(const std::string& text) {
    const TextFile in(text);
    Spans spans;
    for (;;) {
        std::fscanf(in.file, " ");
        const long begin = std::ftell(in.file);
        float x = 0;
        float y = 0;
        if (std::fscanf(in.file, "%f %f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y)) return spans;
        spans.emplace_back(begin, std::ftell(in.file));
    }
}

// nextPlaced()'s pairs and spans; where it stopped, which must be where next() stops.
struct Placed {
    Pairs pairs;
    Spans spans;
    int64_t stop;
};

Placed placedByReader(const std::string& text, std::size_t chunkSize) {
    const TextFile in(text);
    PairReader reader(in.file, chunkSize);
    Placed placed;
    float x = 0;
    float y = 0;
    int64_t begin = 0;
    int64_t end = 0;
    while (reader.nextPlaced(x, y, begin, end)) {
        placed.pairs.emplace_back(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y));
        placed.spans.emplace_back(begin, end);
    }
    placed.stop = reader.stoppedAt();
    return placed;
}

// Chunks of one, two and three bytes put every token across a boundary;
// those of 8 to 17 put the end of the data inside the sixteen bytes the
// quick path looks at.
const std::size_t chunkSizes[] = {1, 2, 3, 7, 8, 15, 16, 17, 64, PairReader::defaultChunkSize};

void expectSameAsFscanf(const std::string& text) {
    const Pairs expected = byFscanf(text);
    const int64_t stop = stopByFscanf(text);
    const Spans spans = spansByFscanf(text);
    for (const std::size_t chunk : chunkSizes) {
        EXPECT_EQ(byReader(text, chunk), expected) << "chunk " << chunk << ", text \"" << text << "\"";
        EXPECT_EQ(stopByReader(text, chunk), stop) << "where reading stopped, chunk " << chunk << ", text \"" << text << "\"";
        const Placed placed = placedByReader(text, chunk);
        EXPECT_EQ(placed.pairs, expected) << "nextPlaced, chunk " << chunk << ", text \"" << text << "\"";
        EXPECT_EQ(placed.spans, spans) << "where the pairs lie, chunk " << chunk << ", text \"" << text << "\"";
        EXPECT_EQ(placed.stop, stop) << "where nextPlaced stopped, chunk " << chunk << ", text \"" << text << "\"";
    }
}

// A read buffer that cannot be had ends the input there, and says why: the
// caller must not take it for an empty file.
TEST(PairReader, NoMemoryForTheBufferIsNotTheEndOfTheInput) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on an allocation it cannot serve instead of returning null";
#endif
    const TextFile in("1 2\n3 4\n");
    PairReader reader(in.file, std::size_t{1} << 60);
    float x = 0;
    float y = 0;
    EXPECT_FALSE(reader.next(x, y));
    EXPECT_TRUE(reader.ranOutOfMemory());
    const TextFile again("1 2\n3 4\n");
    PairReader small(again.file, 1);
    EXPECT_TRUE(small.next(x, y));
    EXPECT_FALSE(small.ranOutOfMemory());
}

// Where glibc's strtof rounds a hex float below the normal range wrongly,
// the reader takes the correctly rounded float: 0x1.000001p-150 lies just
// above half the smallest subnormal, 0x1862e85p-152 just above the middle
// between two subnormals.
TEST(PairReader, HexFloatsAreRoundedCorrectlyWhereTheLibraryIsNot) {
    const struct {
        const char* token;
        uint32_t bits;
    } cases[] = {{"0x1.000001p-150", 0x00000001}, {"0x1862e85p-152", 0x0030c5d1}, {"-0x1862e85p-152", 0x8030c5d1}};
    for (const auto& c : cases) {
        const Pairs read = byReader(std::string(c.token) + " 1\n", PairReader::defaultChunkSize);
        ASSERT_EQ(read.size(), 1u) << c.token;
        EXPECT_EQ(read[0].first, c.bits) << c.token;
    }
}

// The exact conversion reaches only what was wrong: on a seeded sweep of hex
// floats from the normal range down past the smallest subnormal, the reader
// differs from strtof exactly where strtof differs from the exact value.
TEST(PairReader, TheExactHexConversionChangesOnlyWhatStrtofGotWrong) {
    std::mt19937_64 random(1501);
    constexpr char hex[] = "0123456789abcdef";
    constexpr int tokens = 200000;
    std::vector<std::string> sweep;
    std::string text;
    for (int i = 0; i < tokens; ++i) {
        const int digits = 1 + static_cast<int>(random() % 18);
        std::string token = "0x";
        for (int k = 0; k < digits; ++k) {
            token += hex[random() % 16];
            if (k == 0 && random() % 2 == 0) token += '.';
        }
        token += "p" + std::to_string(-static_cast<int>(random() % 90) - 80 - 4 * digits);
        text += token + " 1\n";
        sweep.push_back(std::move(token));
    }
    const Pairs read = byReader(text, PairReader::defaultChunkSize);
    ASSERT_EQ(read.size(), sweep.size());
    int changed = 0;
    int hadToChange = 0;
    int wrong = 0;
    for (std::size_t i = 0; i < sweep.size(); ++i) {
        const uint32_t library = std::bit_cast<uint32_t>(std::strtof(sweep[i].c_str(), nullptr));
        const uint32_t exact = std::bit_cast<uint32_t>(scanf_reference::exactHexFloat(sweep[i]));
        changed += read[i].first != library;
        hadToChange += library != exact;
        wrong += read[i].first != exact;
    }
    std::printf("%d hex floats: %d read otherwise than strtof reads them, %d that strtof rounds wrongly\n", tokens,
                changed, hadToChange);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(changed, hadToChange);
}

struct OddText {
    const char* name;
    std::string text;
    friend void PrintTo(const OddText& c, std::ostream* os) { *os << c.name; }
};

class ReaderMatchesFscanf : public ::testing::TestWithParam<OddText> {};

TEST_P(ReaderMatchesFscanf, OnOddText) { expectSameAsFscanf(GetParam().text); }

// Each text puts the odd token in both places of a pair and follows it with a
// good pair, so what the token consumes and whether it converts both show.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ReaderMatchesFscanf,
    ::testing::Values(
        OddText{"Plain", "1 2\n3.5 -4.25\n"},
        OddText{"AllWhiteSpaceKinds", " \t\n\v\f\r1\t\v2\f\r\n 3 4"},
        OddText{"SignsAndDots", "+1 -2 +.5 -.5 5. -5. +0 -0 .0 0."},
        OddText{"LeadingZeros", "0000012 000.000125 -00 00e5"},
        OddText{"Exponents", "1e3 1E-3 1e+3 -2.5e-2 1e38 3.4028234e38 1e-38 1e-45 1e-46"},
        OddText{"OverflowIsInfinite", "1 2 3e38 4 1e39 5 6 7"},
        OddText{"UnderflowIsZero", "1e-50 -1e-50 1e-4000 2 1.4e-45 -7e-46"},
        OddText{"ExponentWithoutDigits", "1e 2 1e+ 3 1E- 4 5 6"},
        OddText{"ExponentWithoutDigitsBeforeText", "1e 2e+x 5 6"},
        OddText{"ExponentFollowedByLetter", "1e5e 2 3 4"},
        OddText{"NumberThenLetters", "1.5abc 2 3 4"},
        OddText{"SecondNumberThenLetters", "1 2.5abc 3 4"},
        OddText{"DotAfterExponent", "1.5e3.2 4 5"},
        OddText{"TwoDots", "1.2.3 4 5"},
        OddText{"Comma", "1,5 2 3"},
        OddText{"LoneMinus", "1 2 - 3 4 5"},
        OddText{"LoneMinusAtEnd", "1 2 -"},
        OddText{"LonePlusDot", "1 2 +. 3 4"},
        OddText{"LoneDot", "1 2 . 3"},
        OddText{"DotExponent", "1 2 .e5 3"},
        OddText{"DoubleSign", "1 2 --1 3 +-1 4"},
        OddText{"SignBeforeSpace", "1 2 + 3 4"},
        OddText{"HexFloats", "0x1p3 0x1.8p1 0X1P-2 -0x.8p1 0x1e 0xAbC.dEp-4 0x1p+2 0x10"},
        OddText{"HexWithoutDigits", "1 2 0x 3 4"},
        OddText{"HexDotOnly", "0x. 5 6 7"},
        OddText{"HexDotBeforeExponent", "0x.p1 5 6 7"},
        OddText{"HexExponentWithoutDigits", "0x1p 2 0x1p+ 3 0x1p-1x 4"},
        OddText{"HexBadDigit", "1 2 0xg 3"},
        // hex digits end at the exponent letter: "0x1p1" converts, "a" is left
        OddText{"HexDigitAfterExponent", "0x1p1a 3 4 5"},
        OddText{"HexDigitAfterSignedExponent", "1 0x1.8P-1F 3 4"},
        OddText{"HexLetterPWithoutDigits", "1 2 0xp1 3"},
        OddText{"HexLongMantissa", "0x1.fffffefffffffffffffp0 0x1.000001000000000001p0 0x1.0000010p0 0x1.0000030p0"},
        OddText{"HexAtEnd", "1 0x"},
        OddText{"DecimalPAfterDigits", "1p3 2 3"},
        OddText{"ZeroThenX", "00x1 2 3 4"},
        OddText{"ZeroDotX", "0.x 1 2"},
        OddText{"Infinity", "1 2 inf 3 4 5"},
        OddText{"InfinityLongForm", "1 2 3 -Infinity 4 5"},
        OddText{"InfinityCutShort", "1 2 infinit 3 4 5"},
        OddText{"InfThenLetter", "1 2 infx 3"},
        OddText{"NaN", "1 2 NaN 3 4 5"},
        OddText{"NaNWithPayload", "1 2 nan(123) 3 4 5"},
        OddText{"SignedNaN", "1 2 3 +nan 4 5"},
        OddText{"NotANumber", "1 2 3 4 abc 5 6"},
        OddText{"LetterE", "1 2 e5 3"},
        OddText{"NonAsciiSpace", "1 2 \xa0" "3 4"},
        OddText{"NulByte", std::string("1 2 3\0 4 5 6", 12)},
        OddText{"OddCount", "1 2 3"},
        OddText{"OnlyWhiteSpace", " \n\t "},
        OddText{"Empty", ""},
        OddText{"NoFinalNewline", "1 2\n3 4"},
        OddText{"ManyDigits", "123456789012345678901234567890 0.000000000000000000000000000000000000001234567"},
        OddText{"HalfwayBetweenFloats", "16777217 16777219 1.00000005960464477539062 1.000000059604644775390625"},
        OddText{"JustAboveHalfway", "16777217.0000000000000000001 1.0000000596046447753906250000000001"},
        OddText{"MaxAndMinFloat", "3.40282346638528859811704183484516925440e+38 1.17549435e-38 -3.4028235e38 1.1754942e-38"},
        OddText{"LargestBelowOverflow", "3.4028235677973366e38 1 3.4028235677973367e38 1"},
        // the limits of the quick path: eight digits a part, sixteen bytes
        OddText{"EightDigitParts", "12345678.87654321 -12345678.8765432 +1234567.87654321 12345678 -87654321"},
        OddText{"NineDigitParts", "123456789.5 1.123456789 -123456789 123456789.123456789"},
        OddText{"FifteenAndSixteenDigits", "123456789012345 1234567890123456 -1234567.89012345 12345678.90123456"},
        OddText{"AroundTwoToThe53", "9007199254740992 9007199254740993 9007199254740995 900719925474099.3 9007199254740993.0"},
        // digits above 2^53, which a double does not hold exactly: rounded to
        // one first, these sixteen round to the float below fscanf's
        OddText{"SixteenDigitsAboveTwoToThe53", "0.9500003755092621 1 2 -0.9500003755092621 3 4"},
        OddText{"NineteenAndTwentyDigits", "1234567890123456789 12345678901234567890 0.1234567890123456789 1.2345678901234567890"},
        // 2^64 and just above it: twenty digits whose value wraps a 64-bit
        // accumulator to a small number, which would pass for exact
        OddText{"TwentyDigitsWrapping64Bits", "18446744073709551616 1 18446744073709551617 2 18446744073709551626 3"},
        OddText{"TwentyDigitsWithADotWrapping64Bits", "1844674407370955.1616 1 -1.8446744073709551617 2 184467440737.09551616 3"},
        OddText{"LongRunsOfZeros", "0000000000000000001 0.0000000000000000001 00000000.00000001 -00000000000000000.5"},
        OddText{"LetterInsideEightDigits", "1234x678 1 2 3"},
        OddText{"LetterInsideFraction", "1.2345e78 1 1.23x5 2 3"},
        OddText{"CommaInsideEightDigits", "1234,678 1 2 3"},
        OddText{"SlashInsideNumber", "12/34 1 2 3"},
        OddText{"LeadingCommaOrSlash", "1 2 ,5 3 /5 4"},
        OddText{"SignInsideNumber", "12-34 1 2 3"},
        OddText{"SignAfterDot", "5.-1 2 3 4"},
        OddText{"SignAfterSign", "1 2 -+1 3 4 5"},
        OddText{"TwoDotsWithinSixteenBytes", "1.5.5 2 3 4"},
        OddText{"DotThenSpace", "1. 2. -3. +4."},
        OddText{"LoneSignThenDot", "1 2 -. 3 4"},
        OddText{"NumberThenNul", std::string("1 2 3.5\0 4 5", 13)},
        OddText{"NumberThenHighByte", "1 2 3.5\xb0 4 5"},
        OddText{"ManySpacesBetween", "1                       2\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n3 \t \t \t \t \t \t 4"},
        OddText{"NumberAtEndWithoutNewline", "1 2 3 4.25"},
        OddText{"WindowPastSecondNumber", "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"}),
    [](const auto& info) { return std::string(info.param.name); });

// A number of 10,000 digits, and one of several million, both far longer
// than the buffer, converted whole.
TEST(ReaderMatchesFscanfOnLongInput, VeryLongNumbers) {
    std::string text = "1 ";
    for (int i = 0; i < 10000; ++i) text += static_cast<char>('0' + (i * 7 + 3) % 10);
    text += " 0.";
    text += std::string(9999, '0');
    text += "1e10000 7\n";
    expectSameAsFscanf(text);

    std::string huge = "2 1" + std::string(5'000'000, '0') + "e-5000000 3 4";
    const Pairs expected = byFscanf(huge);
    ASSERT_EQ(expected.size(), 2u);
    EXPECT_EQ(byReader(huge, 4096), expected);
    EXPECT_EQ(byReader(huge, PairReader::defaultChunkSize), expected);
}

// One line of 50 MB: millions of pairs with no line break.
TEST(ReaderMatchesFscanfOnLongInput, FiftyMegabyteLine) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0, 1000);
    std::string text;
    text.reserve(50'000'100);
    char number[32];
    while (text.size() < 50'000'000) {
        std::snprintf(number, sizeof number, "%.6f ", coordinate(random));
        text += number;
    }
    const Pairs expected = byFscanf(text);
    EXPECT_GT(expected.size(), 2'000'000u);
    EXPECT_EQ(byReader(text, PairReader::defaultChunkSize), expected);
    EXPECT_EQ(byReader(text, 4093), expected);
}

// Seeded random texts: sequences of fragments that make well-formed numbers,
// partial ones and junk, with every kind of white space between them.
std::string randomText(std::mt19937& random) {
    static const std::vector<std::string> fragments{
        "0", "1", "7", "9", "00", "123", "999999", ".", ".", "e", "E", "e-", "e+", "+", "-", "-", "x", "X",
        "0x", "0X", "p", "P", "p-", "a", "F", "g", "inf", "nan", "i", "n", "(", ",", "e38", "e-45", "e39"};
    static const std::vector<std::string> spaces{" ", " ", " ", "\n", "\t", "\r\n", "\v", "\f", "  "};
    std::uniform_int_distribution<std::size_t> pickFragment(0, fragments.size() - 1);
    std::uniform_int_distribution<std::size_t> pickSpace(0, spaces.size() - 1);
    std::uniform_int_distribution<int> tokenLength(1, 5);
    std::uniform_int_distribution<int> tokens(1, 12);
    std::string text;
    const int n = tokens(random);
    for (int t = 0; t < n; ++t) {
        // mostly good numbers, so that reading gets past the first token
        if (random() % 3 != 0) {
            char number[64];
            const float value = std::bit_cast<float>(static_cast<uint32_t>(random()));
            switch (random() % 4) {
                case 0: std::snprintf(number, sizeof number, "%.6f", std::fmod(std::fabs(value), 1000.0f)); break;
                case 1: std::snprintf(number, sizeof number, "%.9g", value); break;
                case 2: std::snprintf(number, sizeof number, "%a", value); break;
                default: std::snprintf(number, sizeof number, "%.3e", value); break;
            }
            text += number;
        } else {
            const int length = tokenLength(random);
            for (int i = 0; i < length; ++i) text += fragments[pickFragment(random)];
        }
        text += spaces[pickSpace(random)];
    }
    return text;
}

TEST(ReaderMatchesFscanfOnRandomText, SeededFragments) {
    std::mt19937 random(20240607);
    for (int i = 0; i < 4000; ++i) {
        const std::string text = randomText(random);
        const Pairs expected = byFscanf(text);
        const int64_t stop = stopByFscanf(text);
        const Spans spans = spansByFscanf(text);
        for (const std::size_t chunk : {std::size_t{1}, std::size_t{5}, PairReader::defaultChunkSize}) {
            ASSERT_EQ(byReader(text, chunk), expected) << "chunk " << chunk << ", text \"" << text << "\"";
            ASSERT_EQ(stopByReader(text, chunk), stop) << "where reading stopped, chunk " << chunk << ", text \"" << text << "\"";
            const Placed placed = placedByReader(text, chunk);
            ASSERT_EQ(placed.pairs, expected) << "nextPlaced, chunk " << chunk << ", text \"" << text << "\"";
            ASSERT_EQ(placed.spans, spans) << "where the pairs lie, chunk " << chunk << ", text \"" << text << "\"";
            ASSERT_EQ(placed.stop, stop) << "where nextPlaced stopped, chunk " << chunk << ", text \"" << text << "\"";
        }
    }
}

// Decimal texts right at, just below and just above the midpoint of two
// neighbouring floats, where only correct rounding gives fscanf's float.
TEST(ReaderMatchesFscanfOnRandomText, MidpointsBetweenFloats) {
    std::mt19937 random(99);
    std::uniform_real_distribution<float> coordinate(0.001f, 1000.0f);
    std::string text;
    char number[128];
    for (int i = 0; i < 20000; ++i) {
        const float f = i % 2 == 0 ? coordinate(random) : std::bit_cast<float>(static_cast<uint32_t>(random()) & 0x7f7fffffu);
        const double mid = (double(f) + double(std::nextafter(f, INFINITY))) / 2;  // exact in double
        std::snprintf(number, sizeof number, "%.60g", mid);
        text += number;
        text += i % 3 == 0 ? "0001 " : i % 3 == 1 ? " " : "e0 ";
        std::snprintf(number, sizeof number, "%.60g", std::nextafter(mid, 0.0));
        text += number;
        // short forms of the same values, which take the reader's quick path
        std::snprintf(number, sizeof number, " %.17g %.18f %.16g\n", mid, mid, std::nextafter(mid, INFINITY));
        text += number;
    }
    expectSameAsFscanf(text);
}

// Every position of a text of short numbers against the end of the data: all
// chunk sizes up to past the longest number.
TEST(ReaderMatchesFscanfOnRandomText, EveryChunkSizeUpTo40) {
    const std::string text =
        "133.876633 95.484924\n1.5 -2.25\n12345678.87654321 7\n-0.000001 +.5\n5. 0\n"
        "999999.999999 1234567.1234567\n16777217 8388608.5\n-123 0000000000000000001\n";
    const Pairs expected = byFscanf(text);
    ASSERT_EQ(expected.size(), 8u);
    for (std::size_t chunk = 1; chunk <= 40; ++chunk) EXPECT_EQ(byReader(text, chunk), expected) << "chunk " << chunk;
}

// Short decimals at and next to the midpoints of neighbouring floats that
// have few digits: the half-integers between the floats from 2^23 to 2^24,
// and the integers between larger ones. They take the reader's quick path,
// whose product with an inverse power of ten must not be trusted there.
TEST(ReaderMatchesFscanfOnRandomText, ShortMidpointsBetweenFloats) {
    std::mt19937 random(31);
    std::string text;
    char number[64];
    for (int i = 0; i < 20000; ++i) {
        const int binade = 23 + static_cast<int>(random() % 9);  // 2^23 to 2^31
        const float f = std::ldexp(1.0f + static_cast<float>(random() % (1u << 23)) / (1 << 23), binade);
        const double mid = (double(f) + double(std::nextafter(f, INFINITY))) / 2;
        std::snprintf(number, sizeof number, "%.1f %.0f %.7f %.7f ", mid, mid, mid - 1e-7, mid + 1e-7);
        text += number;
        std::snprintf(number, sizeof number, "%.5f -%.1f\n", mid + (i % 2 == 0 ? 1e-5 : -1e-5), mid);
        text += number;
    }
    expectSameAsFscanf(text);
}

}  // namespace
