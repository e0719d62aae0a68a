/*
 * Checks the size arithmetic and pixel layout that image handling relies on. downsampledSize caps
 * a picture's longest side at 2048 and scales the other side to match. fitWithin does the same for
 * a caller-chosen limit. resizeBilinear blends neighbouring pixels and rejects empty input.
 * PixelBuffer checks that its byte count matches its size, and PortableRandom must give the same
 * numbers from the same seed.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "common/errors.h"
#include "common/portable_random.h"
#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"
#include "imaging/resize.h"

namespace im = hueloom::imaging;

TEST(Downsampling, CapsTheLongestSideAndRoundsTheOther) {
    struct Case {
        im::ImageSize source, expected;
    };
    // Each case scales both sides by 2048 over the longest side and rounds. For 4000x3000 the
    // factor is 0.512, and 3000 × 0.512 gives exactly 1536. For 4096x3 the factor is 0.5, and 1.5
    // rounds up to 2. Sides already within the cap, such as 2048x100, stay as they are.
    const Case cases[] = {
        {{4000, 3000}, {2048, 1536}}, {{3000, 4000}, {1536, 2048}}, {{3000, 3000}, {2048, 2048}},
        {{2048, 100}, {2048, 100}},   {{2049, 2049}, {2048, 2048}}, {{1, 1}, {1, 1}},
        {{4096, 3}, {2048, 2}},       {{3, 4096}, {2, 2048}},       {{40000, 5}, {2048, 1}},  // 0.256 → at least 1
        {{4096, 1025}, {2048, 513}},  // 512.5 rounds away from zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(im::downsampledSize(c.source), c.expected) << c.source.width << "x" << c.source.height;
    }
}

TEST(Resize, FitWithinScalesByTheLongestSide) {
    EXPECT_EQ(im::fitWithin({2048, 1536}, 1024), (im::ImageSize{1024, 768}));
    // A picture already inside the limit is not enlarged.
    EXPECT_EQ(im::fitWithin({800, 600}, 1024), (im::ImageSize{800, 600}));
    // 1 × 1024/1025 is about 0.999, which rounds back to 1.
    EXPECT_EQ(im::fitWithin({1025, 1}, 1024), (im::ImageSize{1024, 1}));
    EXPECT_EQ(im::fitWithin({3, 2047}, 1024), (im::ImageSize{2, 1024}));  // 1.5004 → 2
}

TEST(Resize, BilinearHalvingAveragesNeighboursAndSameSizeIsACopy) {
    im::PixelBuffer source(4, 2);
    const std::uint8_t ramp[] = {0, 100, 200, 250};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            std::uint8_t* p = source.pixel(x, y);
            p[0] = ramp[x];
            p[1] = static_cast<std::uint8_t>(y * 90);
            p[2] = 7;
            p[3] = 255;
        }
    }
    // Halving the four columns blends them in pairs. Channel 0 becomes (0+100)/2 = 50 and
    // (200+250)/2 = 225. Channel 1 averages rows 0 and 90 to 45. The constant channel stays at 7.
    const im::PixelBuffer half = im::resizeBilinear(source, 2, 1);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(half.pixel(0, 0)[0], 50);
    EXPECT_EQ(half.pixel(1, 0)[0], 225);
    EXPECT_EQ(half.pixel(0, 0)[1], 45);
    EXPECT_EQ(half.pixel(1, 0)[2], 7);
    // Resizing to the same size must reproduce the source exactly.
    EXPECT_EQ(im::resizeBilinear(source, 4, 2), source);
    // A zero target side and a default (empty) source are both rejected.
    EXPECT_THROW(im::resizeBilinear(source, 0, 2), hueloom::InvalidArgumentError);
    EXPECT_THROW(im::resizeBilinear(im::PixelBuffer(), 2, 2), hueloom::InvalidArgumentError);
}

TEST(PixelBuffer, SizeMustMatchItsBytes) {
    // A 2x2 picture needs 2·2·4 = 16 bytes, so 15 is refused.
    EXPECT_THROW(im::PixelBuffer(std::vector<std::uint8_t>(15), 2, 2), hueloom::InvalidArgumentError);
    const im::PixelBuffer buffer(std::vector<std::uint8_t>(24), 3, 2);
    EXPECT_EQ(buffer.pixelCount(), 6u);
    // Pixel (2, 1) of a 3-wide buffer is index 1·3 + 2 = 5, and at 4 bytes per pixel that is
    // offset 20.
    EXPECT_EQ(buffer.byteOffset(2, 1), 20u);
    EXPECT_THROW(im::PixelBuffer(-1, 2), hueloom::InvalidArgumentError);
}

TEST(PortableRandom, SameNumbersEverywhereAndWithinRange) {
    hueloom::PortableRandom random(42);
    // The first output of mt19937 seeded with 42 is fixed by the C++ standard's definition.
    EXPECT_EQ(random.nextUint32(), 1608637542u);
    hueloom::PortableRandom a(42), b(42);
    for (int i = 0; i < 1000; ++i) {
        const double u = a.nextDouble();
        EXPECT_EQ(u, b.nextDouble());
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
        // The bound changes on each pass and runs from 1 to 1000, so many different ranges are
        // checked with the same seed.
        const std::uint32_t bound = static_cast<std::uint32_t>(1 + i * 7919 % 1000);
        const std::uint32_t k = a.nextBelow(bound);
        EXPECT_EQ(k, b.nextBelow(bound));
        EXPECT_LT(k, bound);
    }
    EXPECT_EQ(a.nextBelow(1), 0u);
    // A bound of zero has no valid result and throws, while a bound of 1 can only give 0.
    EXPECT_THROW(a.nextBelow(0), hueloom::InvalidArgumentError);
}
