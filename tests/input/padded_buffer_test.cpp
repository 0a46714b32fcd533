// The reader's buffer: zero bytes as far as the slack goes on both sides of
// the data, whatever the data and however often it grows.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "input/padded_buffer.h"

namespace {

// The bytes around the data [at, at + size) that must read as zero.
bool zeroAround(const char* at, std::size_t size) {
    for (std::size_t i = 1; i <= PaddedBuffer::frontSlack; ++i)
        if (at[-static_cast<std::ptrdiff_t>(i)] != 0) return false;
    for (std::size_t i = 0; i < PaddedBuffer::backSlack; ++i)
        if (at[size + i] != 0) return false;
    return true;
}

TEST(PaddedBuffer, KeepsZerosAroundTheDataThroughEveryGrowth) {
    // Memory fresh from the system is zero anyway: have the allocator fill
    // what it hands out (AddressSanitizer's does so of itself). glibc does so
    // outside its per-thread cache of small blocks, hence the size.
    mallopt(M_PERTURB, 0x55);
    struct Restore {
        ~Restore() { mallopt(M_PERTURB, 0); }
    } restore;

    PaddedBuffer buffer;
    EXPECT_FALSE(buffer.allocated());
    constexpr std::size_t initial = 1500;
    ASSERT_TRUE(buffer.allocate(initial));
    EXPECT_EQ(buffer.capacity(), initial);
    EXPECT_TRUE(zeroAround(buffer.data(), 0));

    // data right up to the capacity, as a full read leaves it
    std::string expected(initial, 'x');
    std::memcpy(buffer.data(), expected.data(), initial);
    buffer.endDataAt(initial);
    EXPECT_TRUE(zeroAround(buffer.data(), initial));

    for (std::size_t capacity = 2 * initial; capacity <= 16 * initial; capacity *= 2) {
        ASSERT_TRUE(buffer.grow());
        EXPECT_EQ(buffer.capacity(), capacity);
        EXPECT_EQ(std::string(buffer.data(), expected.size()), expected) << "growing lost the data";
        const std::string more(capacity - expected.size(), static_cast<char>('a' + capacity % 26));
        std::memcpy(buffer.data() + expected.size(), more.data(), more.size());
        expected += more;
        buffer.endDataAt(capacity);
        EXPECT_TRUE(zeroAround(buffer.data(), capacity)) << capacity;
    }
    // less data than before: the zeros follow the new end
    buffer.endDataAt(5);
    EXPECT_TRUE(zeroAround(buffer.data(), 5));
}

TEST(PaddedBuffer, NoDataLiesBetweenZeros) { EXPECT_TRUE(zeroAround(PaddedBuffer::noData(), 0)); }

TEST(PaddedBuffer, RoomBeyondTheAddressSpaceIsNoMemory) {
    PaddedBuffer buffer;
    EXPECT_FALSE(buffer.allocate(SIZE_MAX - PaddedBuffer::frontSlack - PaddedBuffer::backSlack + 1));
    EXPECT_FALSE(buffer.allocated());
}

}  // namespace
