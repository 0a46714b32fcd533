#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/gl_recorder.h"

namespace testing_support {

// A small double-buffered GLUT window whose fresh GL context is current, for
// tests that draw or navigate in-process against the real GL stack. Tests
// skip without a display.
class GlWindowTest : public ::testing::Test {
protected:
    static constexpr int windowWidth = 100;
    static constexpr int windowHeight = 100;

    void SetUp() override;
    void TearDown() override;

private:
    int window_ = 0;
};

using Rgb = std::array<int, 3>;

// The pixel at window (x, y), y up, of the frame presented last.
Rgb framePixel(int x, int y);

// Whether two colours match within one step per channel (0.5 may round either way).
bool sameColor(const Rgb& a, const Rgb& b);

inline constexpr Rgb clearRgb{230, 230, 204};

}  // namespace testing_support
