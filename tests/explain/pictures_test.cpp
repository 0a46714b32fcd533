// The pictures rendered by rsvg-convert, their pixels read where the
// picture's own frame puts the tangent ends and the cut-off records.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "explain/picture_book.h"
#include "explain/svg.h"
#include "support/command_runner.h"
#include "support/png_image.h"
#include "support/program_runner.h"

namespace {

using testing_support::nearColour;
using testing_support::RgbImage;
namespace fs = std::filesystem;

RgbImage rendered(const fs::path& svg) {
    const fs::path png = fs::path(svg).replace_extension(".png");
    const auto run = testing_support::runCommand("rsvg-convert", {svg.string(), "-o", png.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    return testing_support::readPng(png);
}

// The pixel at the centre of record i, as the frame places it.
unsigned pixelAt(const RgbImage& image, const Frame& frame, const HullVertex& p) {
    return image.pixel(static_cast<int>(frame.px(p.x)), static_cast<int>(frame.py(p.y)));
}

::testing::AssertionResult framed(const RgbImage& image) {
    if (image.width != int(pictureWidth) || image.height != int(pictureHeight))
        return ::testing::AssertionFailure() << "size " << image.width << " x " << image.height;
    for (const auto& [x, y] : {std::pair{3, 180}, std::pair{476, 180}, std::pair{240, 3}, std::pair{240, 356}})
        if (!nearColour(image.pixel(x, y), svg_colours::frame, 8))
            return ::testing::AssertionFailure() << "no frame at " << x << ", " << y;
    if (!nearColour(image.pixel(12, 12), svg_colours::background, 8))
        return ::testing::AssertionFailure() << "no background inside the frame";
    return ::testing::AssertionSuccess();
}

// What a rendered join's picture must show at its records.
void expectMarks(const RgbImage& image, const Frame& frame, const std::vector<HullVertex>& v,
                 const std::vector<int32_t>& ends, const std::vector<int32_t>& cutOff, const std::string& where) {
    EXPECT_TRUE(framed(image)) << where;
    for (const int32_t i : ends) {
        const unsigned seen = pixelAt(image, frame, v[i]);
        EXPECT_TRUE(nearColour(seen, svg_colours::tangentEnd))
            << where << ": record " << i << " is " << testing_support::colourText(seen) << ", not a tangent end";
    }
    for (const int32_t i : cutOff) {
        const unsigned seen = pixelAt(image, frame, v[i]);
        EXPECT_TRUE(nearColour(seen, svg_colours::cutOff))
            << where << ": record " << i << " is " << testing_support::colourText(seen) << ", not crossed out";
    }
}

// The worked example's join told to the pictures by hand, as the build
// tells it: the halves as their base cases link them, the moves of its
// table, the tangents, the relinking.
TEST(Pictures, TheWorkedExampleJoinFromItsTable) {
    std::vector<HullVertex> v = {{0, 1, 2, 1}, {2, 1, 0, 2}, {4, 2, 1, 0},
                                 {6, 9, 5, 4}, {7, 5, 3, 5}, {9, 2, 4, 3}};
    const testing_support::TempDir dir;
    std::string error;
    auto book = PictureBook::open(dir.path() / "pictures", error);
    ASSERT_TRUE(book) << error;
    ASSERT_TRUE(book->wants(0, 5));
    book->joinBegins(v.data(), 0, 2, 5);
    using enum TangentEnd;
    const struct {
        TangentEnd end;
        int32_t from, to;
    } steps[] = {{upperLeft, 0, 2}, {lowerLeft, 0, 1}, {upperRight, 5, 4}, {lowerRight, 5, 5}, {upperLeft, 2, 1},
                 {upperRight, 4, 3}, {upperLeft, 1, 0}, {upperRight, 3, 3}, {upperLeft, 0, 0}, {lowerLeft, 1, 1}};
    for (const auto& s : steps) book->step(s.end, s.from, s.to, s.from != s.to);
    book->tangentsFound(0, 3, 1, 5);
    v[0].prev = 3, v[3].next = 0, v[1].next = 5, v[5].prev = 1;
    book->joinEnds(v.data(), 6, "join 0..5\n");
    book->outline(v.data(), 6, 0, "outline\n");
    ASSERT_TRUE(book->finish("six points", error)) << error;

    const RgbImage join = rendered(dir.path() / "pictures" / PictureBook::joinFileName(1));
    expectMarks(join, Frame(boxOf(v.data(), 0, 5)), v, {0, 3, 1, 5}, {2, 4}, "join 0..5");
    // worked out by hand: the box (0, 1)-(9, 9) at 34 pixels a unit (its
    // height fills the 272 between the margins), centred on (4.5, 5), y up
    EXPECT_TRUE(nearColour(join.pixel(87, 316), svg_colours::tangentEnd)) << "record 0 (0, 1)";
    EXPECT_TRUE(nearColour(join.pixel(291, 44), svg_colours::tangentEnd)) << "record 3 (6, 9)";
    const RgbImage outline = rendered(dir.path() / "pictures" / PictureBook::outlineFileName);
    EXPECT_TRUE(framed(outline));
    const Frame frame = outlineFrame(v.data(), 6);
    for (const int32_t i : {0, 1, 5, 3}) EXPECT_TRUE(nearColour(pixelAt(outline, frame, v[i]), svg_colours::outlineCorner)) << i;
    for (const int32_t i : {2, 4}) EXPECT_TRUE(nearColour(pixelAt(outline, frame, v[i]), svg_colours::record, 40)) << i;
}

}  // namespace
