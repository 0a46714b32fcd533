// sortVertices when memory runs out: the sort of the reader's arrays either
// throws std::bad_alloc with the array as it was, bit for bit, or sorts it
// right; the driver relies on the first, printing its allocation message.
// This executable replaces operator new to make allocations fail on request.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "hull/sort.h"
#include "sort_checks.h"

namespace {

// How many more allocations succeed; below zero, all of them.
long allocationsLeft = -1;

void* allocate(std::size_t size) {
    if (allocationsLeft == 0) throw std::bad_alloc();
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

void* allocateOrNull(std::size_t size) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocateOrNull(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

// Lets the next `allowed` allocations succeed and fails every one after, for
// its lifetime.
struct FailingAllocations {
    explicit FailingAllocations(long allowed) { allocationsLeft = allowed; }
    ~FailingAllocations() { allocationsLeft = -1; }
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
};

HullVertex at(float x, float y) { return HullVertex{x, y, noLink, noLink}; }

std::vector<HullVertex> uniform(int count) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> x(0, 1000), y(0, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) v.push_back(at(x(random), y(random)));
    return v;
}

// the runs of x = -0 and x = +0, to be merged, each longer than the buffer
std::vector<HullVertex> zerosOfBothSigns(int count) {
    std::vector<HullVertex> v = uniform(count);
    for (std::size_t i = 0; i < v.size(); ++i) v[i].x = i % 2 == 0 ? 0.0f : -0.0f;
    return v;
}

// links that differ: the plain sort, once the split has its memory (it
// finds them only as it turns records into keys)
std::vector<HullVertex> linksThatDiffer(int count) {
    std::vector<HullVertex> v = uniform(count);
    for (std::size_t i = 0; i < v.size(); ++i) v[i].prev = static_cast<int32_t>(i);
    return v;
}

struct AllocationCase {
    const char* name;
    std::vector<HullVertex> (*make)(int count);
    int count;
    long allowed;  // allocations that succeed before the rest fail
    bool throws;
    friend void PrintTo(const AllocationCase& c, std::ostream* os) { *os << c.name; }
};

class SortVerticesOutOfMemory : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(SortVerticesOutOfMemory, LeavesTheArrayIntactOrSortsIt) {
    const AllocationCase& c = GetParam();
    std::vector<HullVertex> v = c.make(c.count);
    const std::vector<HullVertex> before = v;
    const std::vector<HullVertex> reference = vertex_sort_checks::stableSorted(v);
    bool threw = false;
    {
        const FailingAllocations failing(c.allowed);
        try {
            sortVertices(v.data(), static_cast<int32_t>(v.size()));
        } catch (const std::bad_alloc&) {
            threw = true;
        }
    }
    ASSERT_EQ(threw, c.throws);
    if (c.throws) {
        EXPECT_EQ(std::memcmp(v.data(), before.data(), sizeof(HullVertex) * v.size()), 0) << "the array is not as it was";
    } else {
        vertex_sort_checks::expectSortedAs(v, reference);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Allocations, SortVerticesOutOfMemory,
    ::testing::Values(AllocationCase{"SplitWithoutAnyMemory", uniform, 100000, 0, true},
                      AllocationCase{"SplitWithoutItsSecondBlock", uniform, 100000, 1, true},
                      AllocationCase{"SplitJustPastOneRange", uniform, 65537, 1, true},
                      AllocationCase{"OneRangeNeedsNoMemory", uniform, 65536, 0, false},
                      AllocationCase{"ZeroRunsMergedWithoutBuffer", zerosOfBothSigns, 200000, 2, false},
                      AllocationCase{"ZeroRunsOfOneRangeWithoutBuffer", zerosOfBothSigns, 60000, 0, false},
                      AllocationCase{"LinksThatDifferWithoutAnyMemory", linksThatDiffer, 100000, 0, true},
                      AllocationCase{"PlainSortWithoutBuffer", linksThatDiffer, 100000, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
