// sortVertices must give an order std::sort with sortsBefore could give:
// every neighbouring pair in order, and the same records as before.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "hull/build.h"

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

std::vector<HullVertex> uniform(std::mt19937& r) {
    std::uniform_real_distribution<float> x(0, 1000), y(0, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) v.push_back(at(x(r), y(r)));
    return v;
}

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
                                           SortCase{"Circle", circle}),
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
