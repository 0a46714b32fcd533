// The two forms of the side classes, the plain comparisons and the vector
// compares the program uses where it has SSE2, must agree on every value:
// at the tolerance and one float either side of it, at zero of both signs,
// at infinities and NaN, and on a seeded sweep of bit patterns.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "hull/classification.h"

namespace {

#if defined(__SSE2__)

std::vector<float> boundaryValues() {
    const float t = sideTolerance;
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<float> values{0.0f,
                              -0.0f,
                              t,
                              -t,
                              std::nextafter(t, 0.0f),
                              std::nextafter(t, 1.0f),
                              std::nextafter(-t, 0.0f),
                              std::nextafter(-t, -1.0f),
                              std::numeric_limits<float>::denorm_min(),
                              -std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              -std::numeric_limits<float>::max(),
                              inf,
                              -inf,
                              std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(),
                              1.0f,
                              -1.0f};
    return values;
}

TEST(SideBits, TheVectorFormIsThePlainOneAtEveryBoundary) {
    const std::vector<float> values = boundaryValues();
    for (const float first : values) {
        for (const float second : values) {
            EXPECT_EQ(sideBitsSse2(first, second), sideBitsScalar(first, second)) << first << ", " << second;
        }
    }
}

TEST(SideBits, TheVectorFormIsThePlainOneOnRandomBits) {
    std::mt19937 random(20260);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        const float first = std::bit_cast<float>(static_cast<uint32_t>(random()));
        // half the pairs near the tolerance, where the classes change
        const float second = i % 2 == 0 ? std::bit_cast<float>(static_cast<uint32_t>(random()))
                                        : sideTolerance * std::ldexp(float(random() % 2001) - 1000.0f, -9);
        ASSERT_EQ(sideBitsSse2(first, second), sideBitsScalar(first, second)) << first << ", " << second;
        ++checked;
    }
    EXPECT_EQ(checked, 200000);
}

#endif

// The plain form's classes themselves, on the tolerance: reaching it is a
// side, one float short of it is on the line, and so is NaN.
TEST(SideBits, ThePlainFormAtTheTolerance) {
    const float t = sideTolerance;
    EXPECT_EQ(sideBitsScalar(t, -t), (SideBits{1 | 8}));
    EXPECT_EQ(sideBitsScalar(std::nextafter(t, 0.0f), std::nextafter(-t, 0.0f)), (SideBits{0}));
    EXPECT_EQ(sideBitsScalar(std::numeric_limits<float>::quiet_NaN(), 1.0f), (SideBits{2}));
}

}  // namespace
