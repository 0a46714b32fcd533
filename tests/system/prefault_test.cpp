// Prefaulting maps exactly the whole pages inside the range it is given: a
// page the range only touches stays unmapped, as the caller may not be the
// only one writing to it.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <vector>

#include "system/prefault.h"

namespace {

struct RangeCase {
    const char* name;
    // the range as a start offset and a length, each in pages plus bytes
    std::ptrdiff_t startPages, startBytes, lengthPages, lengthBytes;
    std::string expected;  // per page of the eight-page mapping: 'x' mapped, '.' not
    friend void PrintTo(const RangeCase& c, std::ostream* os) { *os << c.name; }
};

class PrefaultPages : public ::testing::TestWithParam<RangeCase> {};

std::string residentPages(void* base, std::size_t pages) {
    std::vector<unsigned char> state(pages);
    if (mincore(base, pages * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), state.data()) != 0) return "mincore failed";
    std::string map;
    for (const unsigned char s : state) map += (s & 1) != 0 ? 'x' : '.';
    return map;
}

TEST_P(PrefaultPages, MapsTheWholePagesInsideTheRangeOnly) {
    const RangeCase& c = GetParam();
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    constexpr std::size_t pages = 8;
    void* base = mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(base, MAP_FAILED);
    ASSERT_EQ(residentPages(base, pages), "........");
    // Whether the kernel knows the advice at all.
    errno = 0;
    if (madvise(base, 0, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
        munmap(base, pages * page);
        GTEST_SKIP() << "the kernel has no MADV_POPULATE_WRITE";
    }
    const auto pageBytes = static_cast<std::ptrdiff_t>(page);
    char* start = static_cast<char*>(base) + c.startPages * pageBytes + c.startBytes;
    prefaultPages(start, static_cast<std::size_t>(c.lengthPages * pageBytes + c.lengthBytes));
    EXPECT_EQ(residentPages(base, pages), c.expected);
    munmap(base, pages * page);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PrefaultPages,
    ::testing::Values(RangeCase{"AlignedWholePages", 1, 0, 3, 0, ".xxx...."},
                      RangeCase{"StartOneByteIntoAPage", 1, 1, 3, 0, "..xx...."},
                      RangeCase{"StartOneByteBeforeAPage", 1, -1, 3, 1, ".xxx...."},
                      RangeCase{"EndOneByteShortOfAPage", 1, 0, 3, -1, ".xx....."},
                      RangeCase{"EndOneByteIntoAPage", 1, 0, 3, 1, ".xxx...."},
                      RangeCase{"InsideOnePage", 2, 10, 0, 100, "........"},
                      RangeCase{"Nothing", 3, 0, 0, 0, "........"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
