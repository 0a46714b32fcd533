// sortVertices must give an order std::stable_sort with compareVertices
// could give: at every place the coordinates std::stable_sort puts there, and
// the same records, bit for bit, as before.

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
#include "hull/sort.h"
#include "sort_checks.h"

namespace {

using vertex_sort_checks::coordinateBits;
using vertex_sort_checks::expectSortedAs;
using vertex_sort_checks::stableSorted;

void expectSortedLikeStdSort(std::vector<HullVertex> v) {
    const std::vector<HullVertex> reference = stableSorted(v);
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    expectSortedAs(v, reference);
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

// a -0 as the very last record, which the sort meets after all the rest
std::vector<HullVertex> negativeZeroLast(std::mt19937& r) {
    std::vector<HullVertex> v = uniform(r);
    v.back().y = -0.0f;
    return v;
}

// zeros of both signs in x, many of each among other x, and in y: the runs
// of x = -0 and x = +0 interleave by y, and every zero keeps its sign
std::vector<HullVertex> zerosOfBothSignsOf(std::mt19937& r, int count) {
    const float ys[] = {-0.0f, 0.0f, -1.0f, 1.0f, 2.5f, -2.5f};
    std::uniform_real_distribution<float> x(-10, 10);
    std::vector<HullVertex> v;
    for (int i = 0; i < count; ++i) {
        const unsigned pick = r() % 10;
        const float px = pick == 0 ? -0.0f : pick == 1 ? 0.0f : x(r);
        v.push_back(at(px, r() % 2 == 0 ? ys[r() % 6] : x(r)));
    }
    return v;
}
std::vector<HullVertex> zerosOfBothSignsInX(std::mt19937& r) { return zerosOfBothSignsOf(r, 200000); }
std::vector<HullVertex> zerosOfBothSignsInXSmall(std::mt19937& r) { return zerosOfBothSignsOf(r, 3000); }

// one record with x = -0 among points of x above 0, and two with x = +0: a
// file with one "-0" in it
std::vector<HullVertex> oneNegativeZeroX(std::mt19937& r) {
    std::vector<HullVertex> v = uniform(r);
    v[17] = at(-0.0f, 350.5f);
    v[5] = at(0.0f, 700.0f);
    v[9] = at(0.0f, 0.0f);
    return v;
}

// x = -0 with no +0 beside it; y = -0 and y = +0 at one x
std::vector<HullVertex> negativeZeroXAlone(std::mt19937& r) {
    std::vector<HullVertex> v = uniform(r);
    for (int i = 0; i < 100; ++i) v[static_cast<std::size_t>(i) * 997] = at(-0.0f, float(i % 7) - 3.0f);
    for (int i = 0; i < 50; ++i) v[static_cast<std::size_t>(i) * 991 + 1] = at(5.0f, i % 2 == 0 ? 0.0f : -0.0f);
    return v;
}

// one below the size from which the sort splits first
std::vector<HullVertex> belowSplitSize(std::mt19937& r) {
    std::vector<HullVertex> v = atSplitSize(r);
    v.pop_back();
    return v;
}

// a split array whose records share the top sixteen bits of x all but 5000:
// one range of exactly as many records as the cache buffer holds, and of one
// more
std::vector<HullVertex> oneRangeOf(std::mt19937& r, int inRange) {
    std::uniform_real_distribution<float> x(512.0f, 516.0f), y(0, 700), other(0, 100);
    std::vector<HullVertex> v;
    for (int i = 0; i < inRange; ++i) v.push_back(at(x(r), y(r)));
    for (int i = 0; i < 5000; ++i) v.push_back(at(other(r), y(r)));
    std::shuffle(v.begin(), v.end(), r);
    return v;
}
std::vector<HullVertex> rangeAtBufferSize(std::mt19937& r) { return oneRangeOf(r, 65536); }
std::vector<HullVertex> rangePastBufferSize(std::mt19937& r) { return oneRangeOf(r, 65537); }

// one x for all but a few, a run of one x longer than any buffer
std::vector<HullVertex> oneWholeColumn(std::mt19937& r) {
    std::uniform_real_distribution<float> y(-700, 700);
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) v.push_back(at(i % 1000 == 0 ? float(i) : 3.5f, y(r)));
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
                                           SortCase{"NegativeZeroLast", negativeZeroLast},
                                           SortCase{"ZerosOfBothSignsInX", zerosOfBothSignsInX},
                                           SortCase{"ZerosOfBothSignsInXSmall", zerosOfBothSignsInXSmall},
                                           SortCase{"OneNegativeZeroX", oneNegativeZeroX},
                                           SortCase{"NegativeZeroXAlone", negativeZeroXAlone},
                                           SortCase{"BelowSplitSize", belowSplitSize},
                                           SortCase{"RangeAtBufferSize", rangeAtBufferSize},
                                           SortCase{"RangePastBufferSize", rangePastBufferSize},
                                           SortCase{"OneWholeColumn", oneWholeColumn}),
                         [](const auto& info) { return std::string(info.param.name); });

// NaNs sort after every number, in x and, among equal x, in y, whatever
// their sign and payload; the numbers keep the order of compareVertices.
struct NaNCase {
    const char* name;
    std::vector<HullVertex> (*make)(std::mt19937&);
    friend void PrintTo(const NaNCase& c, std::ostream* os) { *os << c.name; }
};

// many of them, so the long runs of one x meet them too
std::vector<HullVertex> manyNaNs(std::mt19937& r) {
    const float nan = std::nanf("");
    std::uniform_real_distribution<float> coordinate(-10, 10);
    std::vector<HullVertex> v;
    for (int i = 0; i < 200000; ++i) {
        const unsigned pick = r() % 10;
        v.push_back(at(pick == 0 ? nan : pick < 5 ? float(int(coordinate(r))) : coordinate(r), pick == 1 ? -nan : coordinate(r)));
    }
    return v;
}

// the first `kinds` of these NaNs, one in three coordinates, among a few numbers
std::vector<HullVertex> nansOf(std::mt19937& r, unsigned kinds) {
    const uint32_t nans[] = {0x7F800001u, 0xFF800001u, 0x7FC00000u, 0xFFC00000u, 0x7FFFFFFFu, 0xFFFFFFFFu};
    const float numbers[] = {-INFINITY, -1.0f, -0.0f, 0.0f, 1.0f, INFINITY};
    std::vector<HullVertex> v;
    for (int i = 0; i < 2000; ++i) {
        const auto coordinate = [&] { return r() % 3 == 0 ? std::bit_cast<float>(nans[r() % kinds]) : numbers[r() % 6]; };
        const float x = coordinate();
        v.push_back(at(x, coordinate()));
    }
    return v;
}
// of both signs, the largest and the quiet ones
std::vector<HullVertex> everyKindOfNaN(std::mt19937& r) { return nansOf(r, 6); }
// only those whose bits are next to the infinities'
std::vector<HullVertex> nansNextToInfinity(std::mt19937& r) { return nansOf(r, 2); }

// one NaN in y of the first record, in an array past the split size
std::vector<HullVertex> nanFirst(std::mt19937& r) {
    std::vector<HullVertex> v = uniformOf(r, 100000);
    v[0].y = std::nanf("");
    return v;
}

class SortVerticesWithNaN : public ::testing::TestWithParam<NaNCase> {};

TEST_P(SortVerticesWithNaN, PutsThemLast) {
    std::mt19937 random(5);
    std::vector<HullVertex> v = GetParam().make(random);
    const auto before = coordinateBits(v);
    const bool nanInX = std::any_of(v.begin(), v.end(), [](const HullVertex& r) { return std::isnan(r.x); });
    const auto key = [](float f) {
        const uint32_t bits = std::bit_cast<uint32_t>(f + 0.0f);
        return std::isnan(f) ? UINT32_MAX : (bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u;
    };
    sortVertices(v.data(), static_cast<int32_t>(v.size()));
    ASSERT_EQ(coordinateBits(v), before) << "the sort lost or changed records";
    for (std::size_t i = 1; i < v.size(); ++i) {
        const auto a = std::pair(key(v[i - 1].x), key(v[i - 1].y));
        const auto b = std::pair(key(v[i].x), key(v[i].y));
        ASSERT_LE(a, b) << "position " << i;
    }
    EXPECT_EQ(std::isnan(v.back().x), nanInX);
}

INSTANTIATE_TEST_SUITE_P(NaNs, SortVerticesWithNaN,
                         ::testing::Values(NaNCase{"ManyAtAnySize", manyNaNs}, NaNCase{"EveryKind", everyKindOfNaN},
                                           NaNCase{"NextToInfinity", nansNextToInfinity},
                                           NaNCase{"OneFirst", nanFirst}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every record keeps its links, whether the links of all records are alike
// or differ in prev or in next alone, and a NaN at the end comes after the
// rest.
struct LinkCase {
    const char* name;
    std::size_t size;
    int32_t (*prev)(std::size_t i, std::size_t n);
    int32_t (*next)(std::size_t i, std::size_t n);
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
        v.push_back(HullVertex{px, std::round(y(random)), c.prev(i, c.size), c.next(i, c.size)});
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

int32_t unset(std::size_t, std::size_t) { return noLink; }
int32_t five(std::size_t, std::size_t) { return 5; }
int32_t index(std::size_t i, std::size_t) { return static_cast<int32_t>(i); }
int32_t oneAtTheEnd(std::size_t i, std::size_t n) { return i + 1 == n ? 1 : noLink; }

INSTANTIATE_TEST_SUITE_P(Links, SortVerticesKeepsRecords,
                         ::testing::Values(LinkCase{"AllUnset", 200000, unset, unset, false},
                                           LinkCase{"AllAlike", 200000, five, five, false},
                                           LinkCase{"AllAlikeSmall", 3000, five, five, false},
                                           LinkCase{"AllDifferent", 200000, index, unset, false},
                                           LinkCase{"OneDifferentAtTheEnd", 200000, oneAtTheEnd, unset, false},
                                           LinkCase{"OneDifferentAtTheEndSmall", 3000, oneAtTheEnd, unset, false},
                                           LinkCase{"NextAlikeUnlikePrev", 200000, unset, five, false},
                                           LinkCase{"NextAllDifferent", 200000, unset, index, false},
                                           LinkCase{"NextDifferentAtTheEnd", 200000, unset, oneAtTheEnd, false},
                                           LinkCase{"NextDifferentAtTheEndSmall", 3000, unset, oneAtTheEnd, false},
                                           LinkCase{"NaNAtTheEnd", 200000, unset, unset, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The two zeros are the same x: records (-0, 1) and (+0, 0) sort by y, and
// each zero keeps its sign.
TEST(SortVertices, NegativeAndPositiveZeroAreTheSameX) {
    std::vector<HullVertex> v{at(0.0f, 2), at(-0.0f, 1), at(0.0f, 0), at(-0.0f, 3)};
    sortVertices(v.data(), 4);
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[1].y, 1);
    EXPECT_EQ(v[2].y, 2);
    EXPECT_EQ(v[3].y, 3);
    EXPECT_FALSE(std::signbit(v[0].x));
    EXPECT_TRUE(std::signbit(v[1].x));
    EXPECT_FALSE(std::signbit(v[2].x));
    EXPECT_TRUE(std::signbit(v[3].x));
}

}  // namespace
