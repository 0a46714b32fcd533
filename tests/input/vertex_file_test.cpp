// Reading the point file into the vertex array: the array's growth and the
// capacity rule at every boundary of doubling and of mapping ahead, and
// memory that runs out while reading.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "system/file.h"
#include "input/vertex_file.h"
#include "support/program_runner.h"

namespace {

using testing_support::TempDir;

// Running out of memory for the read buffer is not the end of the input:
// reading a file of two points must not report zero of them.
TEST(ReadVertices, NoMemoryForTheReadBufferIsAnAllocationFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer aborts on an allocation it cannot serve instead of returning null";
#endif
    const TempDir dir;
    dir.write("koord.txt", "1 2\n3 4\n");
    const OwnedFile file = openForReading((dir.path() / "koord.txt").c_str());
    ASSERT_TRUE(file);
    VertexArray array;
    ASSERT_TRUE(startVertexArray(array));
    PairReader reader(file.get(), std::size_t{1} << 60);
    EXPECT_EQ(readPairs(reader, array), ReadResult::allocationFailed);
    std::free(array.vertices);
}

// ---- the growth arithmetic ----

TEST(VertexCapacity, IsTheSmallestPowerOfTwoAboveTheCount) {
    const std::vector<std::pair<int, int32_t>> cases{{1, 2}, {2, 4}, {3, 4}, {4, 8}, {5, 8}, {8, 16}};
    for (const auto& [count, capacity] : cases) {
        const TempDir dir;
        std::string text;
        for (int i = 0; i < count; ++i) text += std::to_string(i) + " " + std::to_string(i * i) + "\n";
        dir.write("koord.txt", text);
        VertexArray array;
        ASSERT_EQ(readVertices((dir.path() / "koord.txt").c_str(), array), ReadResult::ok);
        EXPECT_EQ(array.vertexCount, count);
        EXPECT_EQ(array.vertexCapacity, capacity) << count << " points";
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(array.vertices[i].x, float(i));
            EXPECT_EQ(array.vertices[i].prev, noLink);
            EXPECT_EQ(array.vertices[i].next, noLink);
        }
        std::free(array.vertices);
    }
}

// Large arrays are mapped ahead of the reader in steps of 16384 records;
// growing and stepping share one check per record, so counts at and next to
// both kinds of boundary must still read every record and double in time.
struct LargeReadCase {
    const char* name;
    int count;
    friend void PrintTo(const LargeReadCase& c, std::ostream* os) { *os << c.name; }
};

class LargeRead : public ::testing::TestWithParam<LargeReadCase> {};

TEST_P(LargeRead, KeepsEveryRecordAndTheCapacityRule) {
    const int count = GetParam().count;
    const TempDir dir;
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + " " + std::to_string(i % 977) + "\n";
    dir.write("koord.txt", text);
    VertexArray array;
    ASSERT_EQ(readVertices((dir.path() / "koord.txt").c_str(), array), ReadResult::ok);
    EXPECT_EQ(array.vertexCount, count);
    EXPECT_EQ(array.vertexCapacity, int32_t{1} << std::bit_width(static_cast<uint32_t>(count)));
    int wrong = 0;
    for (int i = 0; i < count; ++i) {
        const HullVertex& v = array.vertices[i];
        if (v.x != float(i) || v.y != float(i % 977) || v.prev != noLink || v.next != noLink) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    std::free(array.vertices);
}

INSTANTIATE_TEST_SUITE_P(
    Reading, LargeRead,
    ::testing::Values(LargeReadCase{"OneBelowAGrow", 65535}, LargeReadCase{"AtAGrow", 65536},
                      LargeReadCase{"AtAStep", 65536 + 16384}, LargeReadCase{"OnePastAStep", 65536 + 16385},
                      LargeReadCase{"StepsAcrossAGrow", 131072 + 3}, LargeReadCase{"Uneven", 200003}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VertexCapacity, DoublingStopsAtTheSigned32BitLimit) {
    int32_t capacity = 1 << 29;
    EXPECT_TRUE(doubleCapacity(capacity));
    EXPECT_EQ(capacity, 1 << 30);
    EXPECT_FALSE(doubleCapacity(capacity));
    EXPECT_EQ(capacity, 1 << 30);
    int32_t largest = INT32_MAX;
    EXPECT_FALSE(doubleCapacity(largest));
}

}  // namespace
