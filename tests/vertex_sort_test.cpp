// sortVertices must give an order std::sort with sortsBefore could give:
// every neighbouring pair in order, and the same records as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "hull/build.h"
#include "hull/vertex_sort.h"

namespace {

std::vector<uint64_t> recordBits(const std::vector<HullVertex>& v) {
    std::vector<uint64_t> bits;
    for (const HullVertex& r : v)
        bits.push_back((uint64_t{std::bit_cast<uint32_t>(r.x)} << 32) | std::bit_cast<uint32_t>(r.y));
    std::sort(bits.begin(), bits.end());
    return bits;
}

void expectSortedLikeStdSort(std::vector<HullVertex> v) {
    const auto before = recordBits(v);
    std::vector<HullVertex> reference = v;
    std::sort(reference.begin(), reference.end(), sortsBefore);
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    ASSERT_EQ(recordBits(v), before) << "the sort lost or changed records";
    for (std::size_t i = 0; i < v.size(); ++i) {
        // equal coordinates (as floats) at every place, so any tie order is one std::sort could give
        ASSERT_TRUE(v[i].x == reference[i].x && v[i].y == reference[i].y) << "position " << i;
        if (i > 0) {
            ASSERT_EQ(compareVertices(v[i - 1], v[i]), -1) << "position " << i;
        }
    }
}

struct SortCase {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937&);
    friend void PrintTo(const SortCase& c, std::ostream* os) { *os << c.name; }
};

HullVertex at(float x, float y) { return HullVertex{x, y, 7, 9}; }

std::vector<HullVertex> uniformOf(std::mt19937& r, int count) {
    std::uniform_real_distribution<float> x(0, 1000), y(0, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) v.push_back(at(x(r), y(r)));
    return v;
}

std::vector<HullVertex> uniform(std::mt19937& r) { return uniformOf(r, 200000); }

// few distinct x, so y decides most comparisons, with exact duplicates
std::vector<HullVertex> fewColumns(std::mt19937& r) {
    std::vector<HullVertex> v;
    for (int i = 0; i < 100000; ++i) v.push_back(at(float(r() % 5), float(r() % 50) / 4));
    return v;
}

// negative and positive numbers, zeros of both signs, tiny and huge values
std::vector<HullVertex> signsAndZeros(std::mt19937& r) {
    const float values[] = {-0.0f, 0.0f, -1.0f, 1.0f, -1e-45f, 1e-45f, -3.4e38f, 3.4e38f, -2.5f, 2.5f, 1e-38f, -1e-38f};
    std::vector<HullVertex> v;
    for (int i = 0; i < 50000; ++i) v.push_back(at(values[r() % 12], values[r() % 12]));
    return v;
}

// any finite bit pattern at all
std::vector<HullVertex> allFinitePatterns(std::mt19937& r) {
    std::vector<HullVertex> v;
    while (v.size() < 100000) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(r()));
        const float y = std::bit_cast<float>(static_cast<uint32_t>(r()));
        if (std::isfinite(x) && std::isfinite(y)) v.push_back(at(x, y));
    }
    return v;
}

std::vector<HullVertex> alreadySortedAndReversed(std::mt19937&) {
    std::vector<HullVertex> v;
    for (int i = 0; i < 30000; ++i) v.push_back(at(float(i) / 8, float(i % 17)));
    for (int i = 30000; i > 0; --i) v.push_back(at(float(i) / 8 + 0.0625f, -float(i % 13)));
    return v;
}

// one x for all: the order comes from y alone, over a run longer than any
// buffer the sort keeps
std::vector<HullVertex> oneColumn(std::mt19937& r) {
    std::uniform_real_distribution<float> y(-700, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 150000; ++i) v.push_back(at(i % 2 == 0 ? 0.0f : -0.0f, y(r)));
    return v;
}

// x within a sliver, so the high bits of x are all alike and the split
// happens far down in the mantissa
std::vector<HullVertex> narrowX(std::mt19937& r) {
    std::uniform_real_distribution<float> x(512.0f, 512.25f), y(0, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 300000; ++i) v.push_back(at(x(r), y(r)));
    return v;
}

std::vector<HullVertex> allEqual(std::mt19937&) { return std::vector<HullVertex>(5000, at(3, 4)); }

std::vector<HullVertex> tiny(std::mt19937& r) {
    std::vector<HullVertex> v;
    for (int i = 0; i < 7; ++i) v.push_back(at(float(r() % 3), float(r() % 3)));
    return v;
}

// points on a circle: x bunched at both ends of its range
std::vector<HullVertex> circle(std::mt19937& r) {
    std::uniform_real_distribution<double> angle(0, 6.283185307179586);
    std::vector<HullVertex> v;
    for (int i = 0; i < 100000; ++i) {
        const double a = angle(r);
        v.push_back(at(float(500 + 300 * std::cos(a)), float(350 + 300 * std::sin(a))));
    }
    return v;
}

// fewer records than the sort splits: sorted as one range
std::vector<HullVertex> smallUniform(std::mt19937& r) { return uniformOf(r, 50000); }

// just below and just above the size from which the sort splits first
std::vector<HullVertex> atSplitSize(std::mt19937& r) {
    std::uniform_real_distribution<float> x(-50, 50), y(0, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 65536; ++i) v.push_back(at(x(r), y(r)));
    return v;
}
std::vector<HullVertex> pastSplitSize(std::mt19937& r) {
    std::vector<HullVertex> v = atSplitSize(r);
    v.push_back(at(1, 2));
    return v;
}

// four whole x in one split range, more records than the cache buffer holds:
// the low byte of x is the same in all, so one pass of the radix sort falls
// away, and each x is a long run sorted by y
std::vector<HullVertex> fourWholeColumns(std::mt19937& r) {
    std::uniform_real_distribution<float> y(-700, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 300000; ++i) v.push_back(at(float(512 + r() % 4), y(r)));
    return v;
}

// the same in fewer records than the sort splits
std::vector<HullVertex> fourWholeColumnsSmall(std::mt19937& r) {
    std::uniform_real_distribution<float> y(-700, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 40000; ++i) v.push_back(at(float(512 + r() % 4), y(r)));
    return v;
}

// long runs of one x whose y share their top byte: an odd number of radix
// passes over y
std::vector<HullVertex> longRunsOfNarrowY(std::mt19937& r) {
    std::uniform_real_distribution<float> y(1, 2);
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) v.push_back(at(float(r() % 8) / 2, y(r)));
    return v;
}

// y in steps of 1/64 over a few x: runs of one x with many equal records, in
// which insertion meets long moves
std::vector<HullVertex> runsWithCopies(std::mt19937& r) {
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) v.push_back(at(float(r() % 4000) / 4, float(r() % 64) / 64));
    return v;
}

// infinities are ordered numbers too
std::vector<HullVertex> withInfinities(std::mt19937& r) {
    std::uniform_real_distribution<float> x(-10, 10);
    std::vector<HullVertex> v;
    for (int i = 0; i < 100000; ++i) {
        const unsigned pick = r() % 8;
        v.push_back(at(pick == 0 ? INFINITY : pick == 1 ? -INFINITY : x(r), pick == 2 ? -INFINITY : x(r)));
    }
    return v;
}

// a -0 or a NaN as the very last record, after all others are ones the sort
// takes the quick way
std::vector<HullVertex> negativeZeroLast(std::mt19937& r) {
    std::vector<HullVertex> v = uniform(r);
    v.back().y = -0.0f;
    return v;
}

class SortVerticesLikeStdSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortVerticesLikeStdSort, GivesAnOrderOfCompareVertices) {
    std::mt19937 random(11);
    expectSortedLikeStdSort(GetParam().make(random));
}

INSTANTIATE_TEST_SUITE_P(Records, SortVerticesLikeStdSort,
                         ::testing::Values(SortCase{"Uniform", uniform}, SortCase{"FewColumns", fewColumns},
                                           SortCase{"SignsAndZeros", signsAndZeros},
                                           SortCase{"AllFinitePatterns", allFinitePatterns},
                                           SortCase{"AlreadySortedAndReversed", alreadySortedAndReversed},
                                           SortCase{"AllEqual", allEqual},
                                           SortCase{"OneColumn", oneColumn}, SortCase{"NarrowX", narrowX}, SortCase{"Tiny", tiny},
                                           SortCase{"Circle", circle}, SortCase{"SmallUniform", smallUniform},
                                           SortCase{"AtSplitSize", atSplitSize}, SortCase{"PastSplitSize", pastSplitSize},
                                           SortCase{"FourWholeColumns", fourWholeColumns},
                                           SortCase{"FourWholeColumnsSmall", fourWholeColumnsSmall},
                                           SortCase{"RunsWithCopies", runsWithCopies},
                                           SortCase{"LongRunsOfNarrowY", longRunsOfNarrowY},
                                           SortCase{"WithInfinities", withInfinities},
                                           SortCase{"NegativeZeroLast", negativeZeroLast}),
                         [](const auto& info) { return std::string(info.param.name); });

// NaNs sort after every number, in x and, among equal x, in y; many of them,
// so the wide first split and the long runs of one x both meet them.
TEST(SortVertices, PutsNaNsLastAtAnySize) {
    const float nan = std::nanf("");
    std::mt19937 random(5);
    std::uniform_real_distribution<float> coordinate(-10, 10);
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) {
        const unsigned pick = random() % 10;
        v.push_back(at(pick == 0 ? nan : pick < 5 ? float(int(coordinate(random))) : coordinate(random),
                       pick == 1 ? -nan : coordinate(random)));
    }
    const auto key = [](float f) {
        const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);
        return std::isnan(f) ? UINT32_MAX : (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    };
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    for (std::size_t i = 1; i < v.size(); ++i) {
        const auto a = std::pair(key(v[i - 1].x), key(v[i - 1].y));
        const auto b = std::pair(key(v[i].x), key(v[i].y));
        ASSERT_LE(a, b) << "position " << i;
    }
    EXPECT_TRUE(std::isnan(v.back().x));
}

// Every record keeps its links, whether the links of all records are alike
// or differ, and a NaN at the end comes after the rest.
struct LinkCase {
    const char* name;
    std::size_t size;
    int32_t (*prev)(std::size_t i, std::size_t n);
    bool nanLast;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class SortVerticesKeepsRecords : public ::testing::TestWithParam<LinkCase> {};

TEST_P(SortVerticesKeepsRecords, WithTheirLinks) {
    const LinkCase& c = GetParam();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(0, 100), y(0, 70);
    std::vector<HullVertex> v;
    for (std::size_t i = 0; i < c.size; ++i) {
        // coarse coordinates: many records equal in both, told apart by links
        const float px = std::round(x(random) * 4) / 4;
        v.push_back(HullVertex{px, std::round(y(random)), c.prev(i, c.size), noLink});
    }
    if (c.nanLast) v.back().x = std::nanf("");
    const auto full = [](const std::vector<HullVertex>& records) {
        std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t>> t;
        for (const HullVertex& r : records)
            t.emplace_back(std::bit_cast<uint32_t>(r.x), std::bit_cast<uint32_t>(r.y), r.prev, r.next);
        std::sort(t.begin(), t.end());
        return t;
    };
    const auto before = full(v);
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    ASSERT_EQ(full(v), before) << "the sort lost, changed or mixed up records";
    for (std::size_t i = 1; i < v.size(); ++i) {
        if (std::isnan(v[i].x)) continue;
        ASSERT_EQ(compareVertices(v[i - 1], v[i]), -1) << "position " << i;
    }
    if (c.nanLast) {
        EXPECT_TRUE(std::isnan(v.back().x));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Links, SortVerticesKeepsRecords,
    ::testing::Values(LinkCase{"AllUnset", 200000, [](std::size_t, std::size_t) { return noLink; }, false},
                      LinkCase{"AllAlike", 200000, [](std::size_t, std::size_t) { return int32_t{5}; }, false},
                      LinkCase{"AllAlikeSmall", 3000, [](std::size_t, std::size_t) { return int32_t{5}; }, false},
                      LinkCase{"AllDifferent", 200000, [](std::size_t i, std::size_t) { return static_cast<int32_t>(i); }, false},
                      LinkCase{"OneDifferentAtTheEnd", 200000,
                               [](std::size_t i, std::size_t n) { return i + 1 == n ? int32_t{1} : noLink; }, false},
                      LinkCase{"OneDifferentAtTheEndSmall", 3000,
                               [](std::size_t i, std::size_t n) { return i + 1 == n ? int32_t{1} : noLink; }, false},
                      LinkCase{"NaNAtTheEnd", 200000, [](std::size_t, std::size_t) { return noLink; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The two zeros are the same x: records (-0, 1) and (+0, 0) sort by y.
TEST(SortVertices, NegativeAndPositiveZeroAreTheSameX) {
    std::vector<HullVertex> v{at(0.0f, 2), at(-0.0f, 1), at(0.0f, 0), at(-0.0f, 3)};
    sortVertices(v.data(), 4);
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[1].y, 1);
    EXPECT_EQ(v[2].y, 2);
    EXPECT_EQ(v[3].y, 3);
}

}  // namespace
