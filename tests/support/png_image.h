#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// A PNG decoded to 8-bit RGB, alpha composed over white.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    // 0xRRGGBB of the pixel at column x, row y.
    unsigned pixel(int x, int y) const;
};

// Reads a PNG file; an image of no size when it cannot.
RgbImage readPng(const std::filesystem::path& file);

// Whether two 0xRRGGBB colours differ by at most `slack` in every channel.
bool nearColor(unsigned a, unsigned b, int slack = 24);

std::string colorText(unsigned rgb);

}  // namespace testing_support
