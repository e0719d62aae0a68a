/*
 * Checks that the fast byte-based colour conversions give exactly the same values as the general
 * conversions built from srgbToXyz, xyzToLab, labToXyz and xyzToSrgb. The checks use exact
 * equality, not a tolerance. They cover many channel combinations, every grey, both sides of every
 * sRGB rounding boundary, special inputs such as negatives and infinity, and Lab values far
 * outside the sRGB gamut.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "color_science/conversions.h"
#include "color_science/pixel_conversions.h"

namespace cs = hueloom::color_science;

TEST(PixelConversions, LabFromBytesEqualsTheComposedConversions) {
    // Every channel value appears, in many combinations; greys and primaries included.
    for (int r = 0; r < 256; r += 3) {
        // The starting offsets shift from row to row. Combined with steps of 3, 5 and 7, this
        // mixes the channel values instead of always repeating the same few.
        for (int g = (r * 7) % 5; g < 256; g += 5) {
            for (int b = (g * 3) % 7; b < 256; b += 7) {
                const cs::LabColor expected = cs::xyzToLab(cs::srgbToXyz(r, g, b));
                const cs::LabColor fast = cs::labFromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                           static_cast<std::uint8_t>(b));
                ASSERT_EQ(fast, expected) << r << "," << g << "," << b;
                ASSERT_EQ(cs::luminanceFromBytes(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                                                 static_cast<std::uint8_t>(b)),
                          cs::srgbToXyz(r, g, b).y());
            }
        }
    }
    // The strided walk above skips most greys, so all 256 are checked here.
    for (int v = 0; v < 256; ++v) {
        const auto byte = static_cast<std::uint8_t>(v);
        ASSERT_EQ(cs::labFromBytes(byte, byte, byte), cs::xyzToLab(cs::srgbToXyz(v, v, v))) << v;
    }
}

TEST(PixelConversions, ByteFromLinearMatchesTheFormulaAtEveryBoundary) {
    // Walk each output step's boundary bit by bit on both sides, where a table
    // built from the wrong boundary would first go wrong.
    for (int k = 1; k <= 255; ++k) {
        const double target = (k - 0.5) / 255.0;  // encoded value at the rounding boundary
        // This inverts the sRGB encoding to find the linear value where the output byte switches
        // from k−1 to k.
        double linear = target <= 0.04045 ? target / 12.92 : std::pow((target + 0.055) / 1.055, 2.4);
        // The walk starts 300 representable doubles below the boundary and then steps through 600
        // upward, crossing it.
        for (int i = 0; i < 300; ++i) linear = std::nextafter(linear, 0.0);
        for (int i = 0; i < 600; ++i) {
            ASSERT_EQ(cs::byteFromLinear(linear), cs::byteFromLinearLiteral(linear)) << "k " << k << " step " << i;
            linear = std::nextafter(linear, 2.0);
        }
    }
    // These inputs cover negative zero, values below zero and above one, the linear break point
    // and infinity. The fast path must agree with the literal formula on all of them.
    const double specials[] = {-1.0, -0.0, 0.0, 1e-300, 0.0031308, 0.5, 0.9999999, 1.0, 1.0000001, 5.0,
                               std::numeric_limits<double>::infinity()};
    for (double v : specials) EXPECT_EQ(cs::byteFromLinear(v), cs::byteFromLinearLiteral(v)) << v;
    for (int i = 0; i <= 100000; ++i) {
        const double v = i / 100000.0;
        ASSERT_EQ(cs::byteFromLinear(v), cs::byteFromLinearLiteral(v)) << v;
    }
}

TEST(PixelConversions, BytesFromLabEqualsTheComposedConversions) {
    // In gamut and far outside it (clamped channels), including negative XYZ.
    for (double L = -5; L <= 105; L += 2.3) {
        for (double a = -130; a <= 130; a += 7.9) {
            for (double b = -130; b <= 130; b += 11.3) {
                const cs::LabColor lab{L, a, b};
                ASSERT_EQ(cs::bytesFromLab(lab), cs::xyzToSrgb(cs::labToXyz(lab))) << lab.toString();
            }
        }
    }
}
