#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "color_science/pixel_conversions.h"
#include "imaging/lightness_remap.h"

namespace cs = hueloom::color_science;
namespace im = hueloom::imaging;

namespace {

std::uint32_t key(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// A lattice through the whole RGB cube (every channel value appears in many
// combinations), every grey, and the corners.
std::vector<std::uint32_t> sweepOfTheCube() {
    std::vector<std::uint32_t> keys;
    for (int r = 0; r < 256; r += 2) {
        for (int g = r % 3; g < 256; g += 3) {
            for (int b = (r + g) % 5; b < 256; b += 5) keys.push_back(key(r, g, b));
        }
    }
    for (int v = 0; v < 256; ++v) keys.push_back(key(v, v, v));
    for (int corner = 0; corner < 8; ++corner) {
        keys.push_back(key(corner & 1 ? 255 : 0, corner & 2 ? 255 : 0, corner & 4 ? 255 : 0));
    }
    return keys;
}

std::string hex(std::uint32_t key) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", key);
    return text;
}

}  // namespace

// The vector path against the scalar conversions, colour for colour: a
// missed rounding or boundary case shows up as one differing key.
TEST(LightnessRemap, VectorPathEqualsTheScalarConversions) {
    const std::vector<std::uint32_t> keys = sweepOfTheCube();
    const im::LightnessRemap remaps[] = {
        im::LightnessRemap::posterize(2),        im::LightnessRemap::posterize(3),
        im::LightnessRemap::posterize(8),        im::LightnessRemap::posterize(16),
        im::LightnessRemap::compress(6.0, 97.0), im::LightnessRemap::compress(20.0, 60.0),
    };
    for (const auto& remap : remaps) {
        const std::vector<std::uint32_t> fast = im::remapLightness(keys, remap);
        ASSERT_EQ(fast.size(), keys.size());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            ASSERT_EQ(hex(fast[i]), hex(im::remapLightnessOfColor(keys[i], remap)))
                << "colour " << hex(keys[i]) << (remap.kind == im::LightnessRemap::Kind::Posterize ? ", levels " : ", compress ")
                << remap.levels;
        }
    }
}

TEST(LightnessRemap, ScalarPathMovesOnlyLightness) {
    // Black and white stay at every level count; compression lifts black and lowers white.
    for (int levels = 2; levels <= 16; ++levels) {
        EXPECT_EQ(im::remapLightnessOfColor(key(0, 0, 0), im::LightnessRemap::posterize(levels)), key(0, 0, 0));
        EXPECT_EQ(im::remapLightnessOfColor(key(255, 255, 255), im::LightnessRemap::posterize(levels)),
                  key(255, 255, 255));
    }
    EXPECT_NE(im::remapLightnessOfColor(key(0, 0, 0), im::LightnessRemap::compress(6.0, 97.0)), key(0, 0, 0));
    EXPECT_NE(im::remapLightnessOfColor(key(255, 255, 255), im::LightnessRemap::compress(6.0, 97.0)),
              key(255, 255, 255));
    EXPECT_TRUE(im::remapLightness({}, im::LightnessRemap::posterize(4)).empty());
}

TEST(PixelConversions, ByteFromLinearClearOfDefersNearBoundaries) {
    constexpr double kMargin = 1e-9;
    for (int k = 1; k <= 255; ++k) {
        // The smallest linear value that encodes to k, found on the exact function.
        const double target = (k - 0.5) / 255.0;
        double boundary = target <= 0.04045 ? target / 12.92 : std::pow((target + 0.055) / 1.055, 2.4);
        while (cs::byteFromLinear(boundary) >= k) boundary = std::nextafter(boundary, 0.0);
        while (cs::byteFromLinear(boundary) < k) boundary = std::nextafter(boundary, 1.0);
        EXPECT_EQ(cs::byteFromLinearClearOf(boundary, kMargin), -1) << k;
        EXPECT_EQ(cs::byteFromLinearClearOf(boundary - kMargin / 2, kMargin), -1) << k;
        EXPECT_EQ(cs::byteFromLinearClearOf(boundary + 2 * kMargin, kMargin), k) << k;
        EXPECT_EQ(cs::byteFromLinearClearOf(boundary - 2 * kMargin, kMargin), k - 1) << k;
    }
    // Far from every boundary the answer is byteFromLinear's, clamped ends included.
    for (double v : {-1.0, -1e-12, 0.0, 0.02, 0.25, 0.5, 0.75, 1.0, 2.0}) {
        EXPECT_EQ(cs::byteFromLinearClearOf(v, kMargin), cs::byteFromLinear(v)) << v;
    }
}
