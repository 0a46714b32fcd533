// Whether standard output got out: a write can fail inside any call that
// fills the buffer, long before the last flush, and errno may have moved on
// by the time anyone asks.
#include <gtest/gtest.h>
#include <stdio_ext.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "driver/output_check.h"

namespace {

constexpr std::size_t bufferSize = 16;

struct OutputCase {
    const char* name;
    const char* device;
    // writes to the stream, looking at it where the program would
    std::function<void(std::FILE*, OutputCheck&)> write;
    int expected;  // what flushAndLook gives afterwards
    friend void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }
};

class OutputCheckCases : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputCheckCases, GiveTheFirstFailureOrNone) {
    const OutputCase& c = GetParam();
    std::FILE* stream = std::fopen(c.device, "w");
    ASSERT_NE(stream, nullptr) << c.device;
    char buffer[bufferSize];
    ASSERT_EQ(std::setvbuf(stream, buffer, _IOFBF, sizeof buffer), 0);
    OutputCheck output(stream);
    c.write(stream, output);
    EXPECT_EQ(output.flushAndLook(), c.expected) << std::strerror(c.expected);
    std::fclose(stream);
}

// The buffer filled to the last byte, then one byte more: the buffer goes
// out inside the call for that byte, and with the write failing the byte is
// dropped, so nothing is left for the last flush to fail on.
void failInsideAWrite(std::FILE* stream) {
    std::fputc('x', stream);  // the first write only sets up the buffer
    const std::string rest(bufferSize - 1, 'x');
    std::fwrite(rest.data(), 1, rest.size(), stream);
    ASSERT_EQ(__fpending(stream), bufferSize);
    std::fputc('y', stream);
    ASSERT_TRUE(std::ferror(stream));
    ASSERT_EQ(__fpending(stream), 0u) << "the last flush would fail too";
}

INSTANTIATE_TEST_SUITE_P(
    Output, OutputCheckCases,
    ::testing::Values(
        OutputCase{"EverythingWentOut", "/dev/null",
                   [](std::FILE* stream, OutputCheck& output) {
                       for (int i = 0; i < 10; ++i) std::fputs("gore levo\n", stream);
                       output.look();
                   },
                   0},
        OutputCase{"FailsAtTheLastFlush", "/dev/full",
                   [](std::FILE* stream, OutputCheck&) { std::fputs("\nuneto: 3", stream); }, ENOSPC},
        OutputCase{"FailedInsideAWriteWithNothingLeftToFlush", "/dev/full",
                   [](std::FILE* stream, OutputCheck&) { failInsideAWrite(stream); }, ENOSPC},
        OutputCase{"ReasonKeptWhenErrnoChangesLater", "/dev/full",
                   [](std::FILE* stream, OutputCheck& output) {
                       failInsideAWrite(stream);
                       output.look();
                       errno = EINVAL;
                   },
                   ENOSPC},
        OutputCase{"FailureWithoutAReasonIsAnIOError", "/dev/full",
                   [](std::FILE* stream, OutputCheck&) {
                       failInsideAWrite(stream);
                       errno = 0;
                   },
                   EIO}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
