/*
 * Runs the posterisation, paint-range, notan, quantisation, box-blur and cutout filters against
 * their literal versions on shared fixtures, comparing byte for byte, then pins down edge cases by
 * hand. firstDifference returns an empty string when two buffers match and otherwise describes the
 * first differing pixel, so each exactness check compares it with "" and prints the mismatch.
 * fixtures builds synthetic photographs of several sizes, one with holes, plus a one-pixel, a
 * half-transparent and an empty picture. FilterExactness builds that list once and every exactness
 * test reads it. All buffers are RGBA, four bytes per pixel.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "color_science/conversions.h"
#include "common/errors.h"
#include "core_reference/literal_filters.h"
#include "imaging/artistic_filters.h"
#include "imaging/box_blur.h"
#include "imaging/color_index.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"
#include "synthetic_picture.h"

namespace cs = hueloom::color_science;
namespace im = hueloom::imaging;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Index and contents of the first differing pixel, for a readable failure.
std::string firstDifference(const Bytes& actual, const Bytes& expected) {
    if (actual.size() != expected.size()) {
        return "sizes differ: " + std::to_string(actual.size()) + " vs " + std::to_string(expected.size());
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected[i]) {
            // Rounds down to the first byte of the pixel; for example, byte 10 gives 8, which is
            // pixel 2.
            const std::size_t p = i / 4 * 4;
            auto show = [p](const Bytes& b) {
                std::string text;
                // The bound b.size() keeps a trailing partial pixel from being read past the end.
                for (std::size_t c = p; c < std::min(p + 4, b.size()); ++c) text += std::to_string(b[c]) + " ";
                return text;
            };
            return "pixel " + std::to_string(p / 4) + ": " + show(actual) + "vs " + show(expected);
        }
    }
    return "";
}

Bytes solid(std::size_t pixels, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    Bytes bytes(pixels * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        bytes[i] = r;
        bytes[i + 1] = g;
        bytes[i + 2] = b;
        bytes[i + 3] = a;
    }
    return bytes;
}

std::set<std::uint32_t> opaqueColors(const Bytes& bytes) {
    std::set<std::uint32_t> colors;
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        // The key packs r | g<<8 | b<<16. Alpha only decides whether a pixel is counted, so one
        // colour at several nonzero alphas counts once.
        if (bytes[i + 3] != 0) colors.insert(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16);
    }
    return colors;
}

struct Fixture {
    const char* name;
    im::PixelBuffer picture;
};

std::vector<Fixture> fixtures() {
    std::vector<Fixture> list;
    list.push_back({"photo 173x91 with holes", hueloom::testing::syntheticPhotograph(173, 91, true)});
    list.push_back({"photo 64x40", hueloom::testing::syntheticPhotograph(64, 40)});
    // Large enough that every step splits its work over threads.
    list.push_back({"photo 400x340", hueloom::testing::syntheticPhotograph(400, 340)});
    // A single opaque pixel, 1×1.
    list.push_back({"one pixel", im::PixelBuffer(solid(1, 12, 200, 99), 1, 1)});
    im::PixelBuffer sparse = hueloom::testing::syntheticPhotograph(7, 3, false);
    for (std::size_t i = 3; i < sparse.bytes.size(); i += 8) sparse.bytes[i] = 0;  // every other pixel transparent
    list.push_back({"7x3 half transparent", sparse});
    // A default PixelBuffer has no bytes, so every filter must accept empty input.
    list.push_back({"empty", im::PixelBuffer()});
    return list;
}

}  // namespace

// Each filter against its literal formula on every fixture, byte for byte.
// The cases run as separate tests so they spread over the test runner's jobs.
class FilterExactness : public ::testing::Test {
protected:
    static const std::vector<Fixture>& all() {
        // A function-local static is initialised once, on first use, even if tests call this from
        // several threads.
        static const std::vector<Fixture> list = fixtures();
        return list;
    }
};

TEST_F(FilterExactness, Posterization) {
    for (const Fixture& fixture : all()) {
        for (int levels : {2, 3, 5, 8, 16}) {
            EXPECT_EQ(firstDifference(im::posterizeLuminosity(fixture.picture.bytes, levels),
                                      im::literal::posterizeLuminosity(fixture.picture.bytes, levels)),
                      "")
                << fixture.name << ", " << levels << " levels";
        }
    }
}

TEST_F(FilterExactness, PaintRange) {
    for (const Fixture& fixture : all()) {
        // One wide and one narrow pair of lightness limits.
        for (auto [minL, maxL] : {std::pair{6.0, 97.0}, {20.0, 60.0}}) {
            EXPECT_EQ(firstDifference(im::compressPaintRange(fixture.picture.bytes, minL, maxL),
                                      im::literal::compressPaintRange(fixture.picture.bytes, minL, maxL)),
                      "")
                << fixture.name << ", " << minL << ".." << maxL;
        }
    }
}

TEST_F(FilterExactness, Notan) {
    for (const Fixture& fixture : all()) {
        // The thresholds include both ends, 0 and 100, as well as fractional values.
        for (double threshold : {0.0, 12.5, 37.25, 50.0, 73.0, 100.0}) {
            EXPECT_EQ(firstDifference(im::notanFilter(fixture.picture.bytes, threshold),
                                      im::literal::notanFilter(fixture.picture.bytes, threshold)),
                      "")
                << fixture.name << ", threshold " << threshold;
        }
    }
}

TEST_F(FilterExactness, Quantization) {
    for (const Fixture& fixture : all()) {
        // The centre counts run from 1 up to 14.
        for (int k : {1, 2, 4, 8, 14}) {
            EXPECT_EQ(firstDifference(im::quantizeToPalette(fixture.picture.bytes, k),
                                      im::literal::quantizeToPalette(fixture.picture.bytes, k)),
                      "")
                << fixture.name << ", " << k << " colours";
        }
    }
}

TEST_F(FilterExactness, BoxBlurAndCutout) {
    for (const Fixture& fixture : all()) {
        const Bytes& in = fixture.picture.bytes;
        const int w = fixture.picture.width, h = fixture.picture.height;
        // Radius 0 is included, along with larger radii.
        for (int radius : {0, 1, 4, 10}) {
            EXPECT_EQ(firstDifference(im::boxBlurOpaque(in, w, h, radius), im::literal::boxBlurOpaque(in, w, h, radius)),
                      "")
                << fixture.name << ", blur " << radius;
        }
        for (auto [colors, edge] : {std::pair{4, 4}, {2, 1}, {14, 10}}) {
            EXPECT_EQ(firstDifference(im::cutoutFilter(in, w, h, colors, edge),
                                      im::literal::cutoutFilter(in, w, h, colors, edge)),
                      "")
                << fixture.name << ", cutout " << colors << " colours, edge " << edge;
        }
    }
}

TEST(Posterization, LevelsAtTheRoundingBoundaries) {
    // Three levels: step 50; a half rounds away from zero.
    EXPECT_EQ(im::posterizedLightness(24.9, 3), 0.0);
    EXPECT_EQ(im::posterizedLightness(25.0, 3), 50.0);
    EXPECT_EQ(im::posterizedLightness(74.9, 3), 50.0);
    EXPECT_EQ(im::posterizedLightness(75.0, 3), 100.0);
    EXPECT_EQ(im::posterizedLightness(100.0000039, 8), 100.0);  // white's L* sits just above 100
    // With 8 levels the step is 100/7; 50 ÷ (100/7) = 3.5 rounds to 4, giving 400/7.
    EXPECT_DOUBLE_EQ(im::posterizedLightness(50.0, 8), 400.0 / 7);
    // A single level is rejected.
    EXPECT_THROW(im::posterizeLuminosity(solid(1, 0, 0, 0), 1), hueloom::InvalidArgumentError);
}

TEST(Posterization, BlackAndWhiteStayAndColoursKeepTheirHue) {
    const Bytes blackWhite = [] {
        Bytes b = solid(1, 0, 0, 0);
        const Bytes w = solid(1, 255, 255, 255);
        b.insert(b.end(), w.begin(), w.end());
        return b;
    }();
    // Black and white must survive every level count from 2 to 16 unchanged.
    for (int levels = 2; levels <= 16; ++levels) EXPECT_EQ(im::posterizeLuminosity(blackWhite, levels), blackWhite) << levels;

    // A muted red stays inside the gamut at its new level: L* moves to the
    // level, a* and b* stay (up to 8-bit rounding).
    const Bytes red = solid(1, 170, 95, 85);
    const Bytes out = im::posterizeLuminosity(red, 5);
    const auto before = cs::xyzToLab(cs::srgbToXyz(170, 95, 85));
    const auto after = cs::xyzToLab(cs::srgbToXyz(out[0], out[1], out[2]));
    // Five levels sit at 0, 25, 50, 75 and 100. The next line checks that the source was not
    // already at 50, so L* really moved.
    EXPECT_NEAR(after.L, 50.0, 0.5);
    EXPECT_NE(std::lround(before.L), 50);
    EXPECT_NEAR(after.a, before.a, 1.5);
    EXPECT_NEAR(after.b, before.b, 1.5);
}

TEST(PaintRange, BlackAndWhiteBecomeTheDarkestAndLightestPaintableGreys) {
    Bytes bytes = solid(1, 0, 0, 0);
    const Bytes white = solid(1, 255, 255, 255);
    bytes.insert(bytes.end(), white.begin(), white.end());
    const Bytes out = im::compressPaintRange(bytes, im::kPaintRangeMinL, im::kPaintRangeMaxL);
    // Black maps to about L* 6 and white to about L* 97, within 0.5.
    EXPECT_NEAR(cs::xyzToLab(cs::srgbToXyz(out[0], out[1], out[2])).L, 6.0, 0.5);
    EXPECT_NEAR(cs::xyzToLab(cs::srgbToXyz(out[4], out[5], out[6])).L, 97.0, 0.5);
    // White comes out below 255, and the opaque alpha is kept.
    EXPECT_LT(out[4], 255);
    EXPECT_EQ(out[3], 255);
}

TEST(Filters, TransparentPixelsKeepTheirBytesAndLengthIsKept) {
    // Transparent pixels with colour bytes that an opaque neighbour would change,
    // plus a trailing partial pixel.
    Bytes in = {10, 250, 30, 0, 240, 10, 10, 255, 0, 0, 0, 0, 200, 200, 200, 128, 77, 88};
    const auto keepsTransparent = [&](const Bytes& out, const char* what) {
        ASSERT_EQ(out.size(), in.size()) << what;
        // Pixel 0 and pixel 2 must keep all four bytes; the opaque pixels keep their alpha; the
        // two trailing bytes stay as they were.
        EXPECT_TRUE(std::equal(in.begin(), in.begin() + 4, out.begin())) << what;
        EXPECT_TRUE(std::equal(in.begin() + 8, in.begin() + 12, out.begin() + 8)) << what;
        EXPECT_EQ(out[7], 255) << what;
        EXPECT_EQ(out[15], 128) << what;
        EXPECT_EQ(out[16], 77) << what;
        EXPECT_EQ(out[17], 88) << what;
    };
    keepsTransparent(im::posterizeLuminosity(in, 5), "posterize");
    keepsTransparent(im::compressPaintRange(in, 6, 97), "paint range");
    keepsTransparent(im::notanFilter(in, 50), "notan");
    keepsTransparent(im::quantizeToPalette(in, 2), "quantize");
}

TEST(Notan, ThresholdsZeroAndHundred) {
    const im::PixelBuffer photo = hueloom::testing::syntheticPhotograph(40, 30, true);
    Bytes in = photo.bytes;
    const Bytes black = solid(1, 0, 0, 0), white = solid(1, 255, 255, 255);
    in.insert(in.end(), black.begin(), black.end());
    in.insert(in.end(), white.begin(), white.end());
    // Threshold 0 turns every visible pixel white; threshold 100 turns all but pure white black,
    // consistent with white's L* sitting just above 100.
    const Bytes allWhite = im::notanFilter(in, 0);
    const Bytes allBlack = im::notanFilter(in, 100);
    for (std::size_t i = 0; i < in.size(); i += 4) {
        // Transparent pixels are skipped here; another test covers them.
        if (in[i + 3] == 0) continue;
        const bool pureWhite = in[i] == 255 && in[i + 1] == 255 && in[i + 2] == 255;
        EXPECT_EQ(allWhite[i], 255) << "pixel " << i / 4;
        EXPECT_EQ(allBlack[i], pureWhite ? 255 : 0) << "pixel " << i / 4;
        EXPECT_EQ(allBlack[i + 3], in[i + 3]);
    }
    // The last pixel is the white that was appended.
    EXPECT_EQ(allBlack[in.size() - 4], 255);  // pure white stays white at 100
}

TEST(Quantization, TwoColoursComeBackAsThemselvesAndResultsRepeat) {
    Bytes in;
    for (int i = 0; i < 300; ++i) {
        // (i·7) mod 3 is 0 exactly when i mod 3 is 0, because 7 ≡ 1 (mod 3), so 100 pixels are red
        // and 200 are blue.
        const Bytes pixel = (i * 7) % 3 == 0 ? solid(1, 200, 40, 30) : solid(1, 20, 60, 180);
        in.insert(in.end(), pixel.begin(), pixel.end());
    }
    const Bytes out = im::quantizeToPalette(in, 2);
    EXPECT_EQ(opaqueColors(out), opaqueColors(in));
    // With exactly two colours and two centres, the whole buffer must come back unchanged, alpha
    // included.
    EXPECT_EQ(out, in);

    // Fewer distinct colours than centres: duplicates simply stay empty.
    EXPECT_EQ(opaqueColors(im::quantizeToPalette(in, 8)), opaqueColors(in));

    const im::PixelBuffer photo = hueloom::testing::syntheticPhotograph(90, 70, true);
    // Repeated calls on the same input must give the same bytes.
    const Bytes first = im::quantizationFilter(photo.bytes, 6);
    EXPECT_EQ(im::quantizationFilter(photo.bytes, 6), first);
    // The photo has far more colours, so at most 6 survive, and the test expects at least 4 of
    // them in use.
    EXPECT_LE(opaqueColors(first).size(), 6u);
    EXPECT_GE(opaqueColors(first).size(), 4u);
}

TEST(Quantization, NothingSampledComesBackUnchanged) {
    // Opaque pixels exist, but none at a sampled position (every fourth pixel).
    Bytes in;
    for (int i = 0; i < 12; ++i) {
        // Pixels 0, 4 and 8 are transparent; all the rest are opaque.
        const Bytes pixel = solid(1, static_cast<std::uint8_t>(i * 20), 50, 60, i % 4 == 0 ? 0 : 255);
        in.insert(in.end(), pixel.begin(), pixel.end());
    }
    EXPECT_EQ(im::quantizeToPalette(in, 3), in);
    EXPECT_EQ(im::cutoutFilter(in, 12, 1, 3, 1), in);  // the unblurred input
    const Bytes transparent = solid(6, 1, 2, 3, 0);
    // An image with no opaque pixel comes back unchanged from notan too.
    EXPECT_EQ(im::notanFilter(transparent, 50), transparent);
    // Zero colours is rejected.
    EXPECT_THROW(im::quantizeToPalette(in, 0), hueloom::InvalidArgumentError);
}

TEST(Cutout, EdgeOneSpreadsAOnePixelLineOverThreeColumns) {
    const int width = 11, height = 5;
    im::PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Column 5 is white; all other columns are black, and all pixels are opaque.
            p[0] = p[1] = p[2] = x == 5 ? 255 : 0;
            p[3] = 255;
        }
    }
    const Bytes blurred = im::boxBlurOpaque(picture.bytes, width, height, 1);
    for (int x = 0; x < width; ++x) {
        const std::uint8_t expected = (x >= 4 && x <= 6) ? 85 : 0;  // 255 / 3
        EXPECT_EQ(blurred[picture.byteOffset(x, 2)], expected) << "column " << x;
    }
    // With 2 colours and edge 1, the blurred three-column band must stand apart from the
    // background.
    const Bytes out = im::cutoutFilter(picture.bytes, width, height, 2, 1);
    const std::uint8_t background = out[picture.byteOffset(0, 2)];
    for (int x = 0; x < width; ++x) {
        // Columns 4..6 must differ from the background colour, and every other column must match
        // it.
        EXPECT_EQ(out[picture.byteOffset(x, 2)] != background, x >= 4 && x <= 6) << "column " << x;
    }
}

TEST(Cutout, TransparentNeighboursDoNotBleedIn) {
    // A transparent pixel holding white between two opaque dark ones.
    const Bytes in = {10, 10, 10, 255, 255, 255, 255, 0, 30, 30, 30, 255};
    const Bytes blurred = im::boxBlurOpaque(in, 3, 1, 1);
    EXPECT_EQ(blurred[0], 10);  // (10 + 10) / 2: the edge pixel again, not the white one
    EXPECT_EQ(blurred[8], 30);
    // The transparent middle pixel keeps all four bytes.
    EXPECT_TRUE(std::equal(in.begin() + 4, in.begin() + 8, blurred.begin() + 4));
}

TEST(ColorIndex, NumbersEveryOpaqueColourOnceAndMortonCodesRoundTrip) {
    // The keys include 0, the largest 24-bit key, and each channel alone at its extremes.
    for (std::uint32_t key : {0u, 1u, 0xFFFFFFu, 0x123456u, 0x800000u, 0x0000FFu, 0x00FF00u}) {
        EXPECT_EQ(im::keyOfMorton(im::mortonOfKey(key)), key) << key;
    }
    const im::PixelBuffer photo = hueloom::testing::syntheticPhotograph(300, 250, true);
    const im::ColorIndex index(photo.bytes);
    const std::set<std::uint32_t> expected = opaqueColors(photo.bytes);
    ASSERT_EQ(index.size(), expected.size());
    std::set<std::uint32_t> numbers;
    for (std::size_t i = 0; i < index.size(); ++i) {
        const std::uint32_t key = index.keys()[i];
        EXPECT_TRUE(expected.count(key)) << key;
        // numberOf inverts keys(): the key at position i gets number i.
        EXPECT_EQ(index.numberOf(key), i);
        numbers.insert(index.numberOf(key));
    }
    // The numbers are all distinct, one per distinct opaque colour.
    EXPECT_EQ(numbers.size(), expected.size());
}
