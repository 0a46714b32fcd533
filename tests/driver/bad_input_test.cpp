// Hostile or odd koord.txt files through the real program: each gives the
// console output the reading rules predict, and the program ends by itself,
// neither crashing nor hanging.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/program_runner.h"

namespace {

using testing_support::RunOptions;
using testing_support::runProgram;
using testing_support::TempDir;

struct BadInputCase {
    const char* name;
    std::string koord;
    std::string expectedOutPrefix;
    std::string (*makeKoord)() = nullptr;  // for contents too large to build in every test process
    bool wholeOutput = true;  // the prefix is all there is (no trace)
    friend void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }
};

std::string repeated(const std::string& piece, size_t times) {
    std::string s;
    s.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// ~50 MB of random screen-scale pairs on one line, no line break at all.
std::string fiftyMegabyteLine() {
    std::mt19937 random(42);
    std::uniform_real_distribution<float> coordinate(0, 1000);
    std::string s;
    s.reserve(50u << 20);
    char pair[64];
    while (s.size() < (50u << 20)) {
        const int n = std::snprintf(pair, sizeof pair, "%.6f %.6f ", coordinate(random), coordinate(random));
        s.append(pair, size_t(n));
    }
    return s;
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(BadInput, EndsWithThePredictedConsoleOutput) {
    const BadInputCase& c = GetParam();
    const TempDir dir;
    dir.write("koord.txt", c.makeKoord != nullptr ? c.makeKoord() : c.koord);
    RunOptions options;
    options.timeout = std::chrono::seconds(240);
    const auto result = runProgram(dir.path(), options);
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.signal, 0) << result.err;
    EXPECT_EQ(result.out.substr(0, c.expectedOutPrefix.size()), c.expectedOutPrefix);
    if (c.wholeOutput) {
        EXPECT_EQ(result.out, c.expectedOutPrefix);
    }
    EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(
    Reading, BadInput,
    ::testing::Values(
        BadInputCase{"EmptyFile", "", "\nuneto: 0"},
        BadInputCase{"OnePoint", "3.5 -2\n", "\nuneto: 1"},
        BadInputCase{"OnlyNonNumbers", "tacka jedan dva\nx y\n", "\nuneto: 0"},
        BadInputCase{"NulByteEndsTheInput", std::string("1 2\n3 4\n\0 5 6\n", 14), "\nuneto: 2"},
        BadInputCase{"ByteOrderMarkIsNotANumber", "\xEF\xBB\xBF" "1 2\n3 4\n", "\nuneto: 0"},
        BadInputCase{"CrlfLineEndsAreWhiteSpace", "1 2\r\n3 4\r\n5 7\r\n", "\nuneto: 3"},
        BadInputCase{"TenThousandDigits", "1 2\n3 4\n2." + repeated("7", 10000) + " 9\n", "\nuneto: 3"},
        BadInputCase{"OverflowingExponentIsInfinite", "1 2\n3 4\n1e99999 5\n6 7\n", "\nuneto: 2"},
        BadInputCase{"HexFloat", "0x1p3 1\n2 0x.8p1\n5 0\n", "\nuneto: 3"},
        // the exponent takes decimal digits only: "0x1p1" is a number, "a" ends the input
        BadInputCase{"HexDigitAfterTheExponent", "0x1p1a 3\n", "\nuneto: 0"},
        BadInputCase{"FiftyMegabyteLine", "", "\nuneto: ", fiftyMegabyteLine, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
