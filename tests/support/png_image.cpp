/*
 * Decodes PNG files through libpng's simplified API and compares or prints colours packed as
 * 0xRRGGBB.
 */
#include "support/png_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>

namespace testing_support {

unsigned RgbImage::pixel(int x, int y) const {
    // A real pixel leaves the top byte zero, so this value equals none of them.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xffffffffu;
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
    return unsigned(rgb[at]) << 16 | unsigned(rgb[at + 1]) << 8 | rgb[at + 2];
}

RgbImage readPng(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    RgbImage result;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return result;
    // Set before PNG_IMAGE_SIZE, which depends on it: RGB takes three bytes per pixel.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return result;
    }
    // Filled only after decoding succeeds, so a failure halfway returns no partial image.
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.rgb = std::move(pixels);
    return result;
}

bool nearColor(unsigned a, unsigned b, int slack) {
    for (int shift = 0; shift <= 16; shift += 8) {
        // Subtracted as int so the difference can be negative: 0x30 against 0x50 gives -32,
        // outside a slack of 24.
        const int d = int((a >> shift) & 255) - int((b >> shift) & 255);
        if (d > slack || d < -slack) return false;
    }
    return true;
}

std::string colorText(unsigned rgb) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06x", rgb & 0xffffff);
    return text;
}

}  // namespace testing_support
