/*
 * Tests RowReducer, which shrinks a picture from pixels fed in as whole rows or as strided runs
 * and builds the result in finish. reduceByRows feeds each source row once with addRow, and the
 * other tests compare other feeding orders and clipping against it. Each output pixel is expected
 * to be the alpha-weighted mean of the source area it covers. The constructor must refuse sizes it
 * cannot reduce to.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <vector>

#include "imaging/row_reducer.h"

using hueloom::imaging::ImageSize;
using hueloom::imaging::PixelBuffer;
using hueloom::imaging::RowReducer;

namespace {

using Rgba = std::array<std::uint8_t, 4>;

PixelBuffer reduceByRows(const PixelBuffer& source, ImageSize output) {
    RowReducer reducer({source.width, source.height}, output);
    // source.pixel(0, y) passes a pointer to the start of row y.
    for (int y = 0; y < source.height; ++y) reducer.addRow(y, source.pixel(0, y));
    return reducer.finish();
}

Rgba at(const PixelBuffer& picture, int x, int y) {
    const std::uint8_t* p = picture.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
}

PixelBuffer pictureOf(int width, int height, const std::vector<Rgba>& pixels) {
    PixelBuffer picture(width, height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 4; ++c) picture.bytes[i * 4 + c] = pixels[i][c];
    }
    return picture;
}

}  // namespace

TEST(RowReducer, EachOutputPixelIsTheAlphaWeightedMeanOfItsArea) {
    const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, clearBlue{0, 0, 255, 0}, halfGreen{0, 200, 0, 128};
    struct Case {
        const char* name;
        PixelBuffer source;
        ImageSize output;
        std::vector<Rgba> expected;
    };
    // Worked values: red, red, blue, blue gives (255+255)/4 = 127.5 → 128 for both red and blue.
    // Red beside clear blue takes its colour only from red, with alpha (255+0)/2 → 128. Red beside
    // half green weighs them 255:128, so r = 255·255/383 ≈ 169.8 → 170, g = 200·128/383 ≈ 66.8 →
    // 67, and alpha = (255+128)/2 = 191.5 → 192.
    const Case cases[] = {
        {"same size keeps every byte, a transparent colour too", pictureOf(2, 1, {red, clearBlue}), {2, 1},
         {red, clearBlue}},
        {"two by two into one", pictureOf(2, 2, {red, red, blue, blue}), {1, 1}, {{128, 0, 128, 255}}},
        {"a transparent pixel gives no colour, only its alpha", pictureOf(2, 1, {red, clearBlue}), {1, 1},
         {{255, 0, 0, 128}}},
        {"nothing visible gives transparent black", pictureOf(2, 1, {clearBlue, clearBlue}), {1, 1}, {{0, 0, 0, 0}}},
        {"a half-covered green weighs half", pictureOf(2, 1, {red, halfGreen}), {1, 1}, {{170, 67, 0, 192}}},
        // Three columns into two: the first output takes columns 0 and 1.
        {"uneven areas", pictureOf(3, 1, {red, blue, blue}), {2, 1}, {{128, 0, 128, 255}, blue}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PixelBuffer reduced = reduceByRows(c.source, c.output);
        ASSERT_EQ(reduced.width, c.output.width);
        ASSERT_EQ(reduced.height, c.output.height);
        // Pixel i sits at column i mod width, row i div width.
        for (int i = 0; i < c.output.width * c.output.height; ++i) {
            EXPECT_EQ(at(reduced, i % c.output.width, i / c.output.width), c.expected[i]) << "pixel " << i;
        }
    }
}

TEST(RowReducer, PixelsInInterlacedOrderGiveTheSameResultAsRows) {
    PixelBuffer source(9, 7);
    // i·29 + 7 wraps modulo 256, giving every byte a different-looking value.
    for (std::size_t i = 0; i < source.bytes.size(); ++i) source.bytes[i] = static_cast<std::uint8_t>(i * 29 + 7);
    for (const ImageSize output : {ImageSize{9, 7}, ImageSize{4, 3}}) {
        RowReducer sparse({9, 7}, output);
        // Odd columns of every row first, then the even ones, last row first.
        for (int start : {1, 0}) {
            for (int y = 6; y >= 0; --y) {
                std::vector<std::uint8_t> pixels;
                for (int x = start; x < 9; x += 2) pixels.insert(pixels.end(), source.pixel(x, y), source.pixel(x, y) + 4);
                // Each call passes the row, the first column, a column step of 2, the packed
                // pixels and their count; the two passes together cover every column of every row
                // exactly once.
                sparse.addPixels(y, start, 2, pixels.data(), static_cast<int>(pixels.size() / 4));
            }
        }
        // The same-size output and the 4×3 one must both match row-by-row feeding exactly.
        EXPECT_EQ(sparse.finish(), reduceByRows(source, output)) << output.width << " x " << output.height;
    }
}

TEST(RowReducer, RowsAndRunsOutsideTheSourceAreIgnored) {
    const std::vector<std::uint8_t> white(5 * 4, 255);
    RowReducer reducer({2, 2}, {1, 1});
    reducer.addPixels(2, 0, 1, white.data(), 2);   // below the picture
    reducer.addPixels(-1, 0, 1, white.data(), 2);  // above it
    reducer.addPixels(0, 0, 1, white.data(), 5);   // a run longer than the row: clipped
    // Row 1 is never fed, yet the result is opaque white, so only pixels actually added count
    // toward the mean.
    EXPECT_EQ(at(reducer.finish(), 0, 0), (Rgba{255, 255, 255, 255}));
}

TEST(RowReducer, RefusesSizesItCannotReduceTo) {
    for (const auto& [source, output] : {std::pair{ImageSize{4, 4}, ImageSize{5, 4}},
                                         std::pair{ImageSize{4, 4}, ImageSize{0, 4}},
                                         std::pair{ImageSize{0, 0}, ImageSize{0, 0}},
                                         std::pair{ImageSize{65535, 65535}, ImageSize{1, 1}}}) {
        // The cases are a wider output than the source, a zero-width output, an empty source, and
        // a 65535×65535 source.
        EXPECT_THROW(RowReducer(source, output), std::invalid_argument) << source.width << " -> " << output.width;
    }
    // A 65535-wide source is accepted here, so the refusal above does not come from the width
    // alone.
    EXPECT_NO_THROW(RowReducer({65535, 2048}, {2048, 64}));
}
