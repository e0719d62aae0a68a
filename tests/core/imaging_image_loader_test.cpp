/*
 * Tests how ImageLoader samples colours and manages its derived buffers. A picture is cached
 * first. Reads then come from one of four buffers: the filtered one, the posterized one, the
 * paint-range one or the cached picture, chosen by three flags. Reads either take one pixel or
 * average a disc of pixels in linear light, skipping transparent ones. Posterization and paint
 * range follow a three-step job cycle: compute… hands out a job tagged with the picture's number,
 * run… does the work, and store… accepts the result only while that same picture is still cached.
 */
#include <gtest/gtest.h>

#include <memory>

#include "imaging/image_loader.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"
#include "synthetic_picture.h"

namespace im = hueloom::imaging;
using im::SampledColor;

namespace {

// Builds a picture in which every pixel has the given colour, alpha included.
im::PixelBuffer filled(int width, int height, SampledColor color) {
    im::PixelBuffer picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
        }
    }
    return picture;
}

void set(im::PixelBuffer& picture, int x, int y, SampledColor color) {
    std::uint8_t* p = picture.pixel(x, y);
    p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
}

// Moves the pixel bytes of the by-value copy into a shared, read-only vector. This is the form the
// loader accepts for derived buffers.
im::SharedBytes share(im::PixelBuffer picture) {
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(picture.bytes));
}

constexpr SampledColor kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};

}  // namespace

TEST(ImageLoaderSampling, NothingWithoutAPictureOrOutsideIt) {
    im::ImageLoader loader;
    EXPECT_FALSE(loader.cachedImageSize().has_value());
    // With nothing cached, there is no size and no colour to read.
    EXPECT_FALSE(loader.getPixelColor(0, 0, false, false, false).has_value());
    EXPECT_FALSE(loader.getAveragedColor(0, 0, 5, false, false, false).has_value());
    loader.cacheByteData(filled(4, 3, kWhite));
    EXPECT_EQ(loader.cachedImageSize(), (std::pair{4.0, 3.0}));
    // Each pair lies one step outside an edge of the 4x3 picture: left, top, right (x = 4) and
    // bottom (y = 3).
    for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}}) {
        EXPECT_FALSE(loader.getPixelColor(x, y, false, false, false).has_value()) << x << "," << y;
        EXPECT_FALSE(loader.getAveragedColor(x, y, 10, false, false, false).has_value()) << x << "," << y;
    }
}

TEST(ImageLoaderSampling, RadiusOneReadsTheExactPixelWithItsAlpha) {
    im::PixelBuffer picture = filled(5, 5, kBlack);
    set(picture, 2, 3, {10, 20, 30, 40});
    im::ImageLoader loader;
    loader.cacheByteData(picture);
    // A single-pixel read keeps the pixel's own alpha of 40 instead of forcing it to be opaque.
    EXPECT_EQ(loader.getPixelColor(2, 3, false, false, false), (SampledColor{10, 20, 30, 40}));
    EXPECT_EQ(loader.getAveragedColor(2, 3, 1, false, false, false), (SampledColor{10, 20, 30, 40}));
}

TEST(ImageLoaderSampling, BlackAndWhiteAverageTo188AndTransparentPixelsAreSkipped) {
    // A radius-2 disc around (2, 2) holds 13 pixels; the centre is transparent
    // (and white, which must not count), six of the rest are black and six white.
    im::PixelBuffer picture = filled(5, 5, kBlack);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool white = x > 2 || (x == 2 && y > 2);
            set(picture, x, y, white ? kWhite : kBlack);
        }
    }
    set(picture, 2, 2, {255, 255, 255, 0});
    im::ImageLoader loader;
    loader.cacheByteData(picture);
    // Six black and six white pixels average to 0.5 in linear light. Encoded back to sRGB that is
    // about 0.735, and × 255 ≈ 187.5, which rounds to 188.
    EXPECT_EQ(loader.getAveragedColor(2, 2, 2, false, false, false), (SampledColor{188, 188, 188, 255}));

    im::ImageLoader transparent;
    transparent.cacheByteData(filled(3, 3, {200, 100, 50, 0}));
    // When every pixel in the disc is transparent, nothing is left to average, so no colour is
    // returned.
    EXPECT_FALSE(transparent.getAveragedColor(1, 1, 5, false, false, false).has_value());
}

TEST(ImageLoaderSampling, DiscAtTheBorderAveragesOnlyPixelsInside) {
    // The quarter disc of radius 2 inside the top-left corner is white; the
    // pixels a wrapped or unclipped disc would reach are black.
    im::PixelBuffer picture = filled(6, 6, kBlack);
    for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {0, 2}}) set(picture, x, y, kWhite);
    im::ImageLoader loader;
    loader.cacheByteData(picture);
    // A disc clipped to the corner averages only the six white pixels inside the picture. Any
    // black pixel in the result would mean the disc wrapped round or read outside the picture.
    EXPECT_EQ(loader.getAveragedColor(0, 0, 2, false, false, false), kWhite);
}

TEST(ImageLoaderSampling, SmallerFilteredBufferMapsCoordinatesAndShrinksTheRadius) {
    im::ImageLoader loader;
    loader.cacheByteData(filled(100, 80, kBlack));
    im::PixelBuffer filtered = filled(50, 40, kBlack);
    set(filtered, 49, 39, {1, 2, 3, 255});
    // Around (20, 20): the centre black, its four direct neighbours white.
    for (auto [x, y] : {std::pair{19, 20}, {21, 20}, {20, 19}, {20, 21}}) set(filtered, x, y, kWhite);
    // The filtered buffer is half the picture's size in each direction. Picture coordinates are
    // mapped onto it, so (99, 79) lands on (49, 39) and (40, 40) lands on (20, 20).
    loader.cacheFilteredData(share(filtered), 50, 40);

    // The picture's bottom-right pixel reads the filtered bottom-right pixel.
    EXPECT_EQ(loader.getPixelColor(99, 79, true, false, false), (SampledColor{1, 2, 3, 255}));
    EXPECT_EQ(loader.getAveragedColor(99, 79, 1, true, false, false), (SampledColor{1, 2, 3, 255}));
    // Radius 2 scales to 1 (not 0): the centre and its four neighbours, linear mean 0.8.
    EXPECT_EQ(loader.getAveragedColor(40, 40, 2, true, false, false), (SampledColor{231, 231, 231, 255}));
    // Without the filtered view the cached picture is read at its own coordinates.
    EXPECT_EQ(loader.getPixelColor(99, 79, false, false, false), kBlack);
    // A size handed over without bytes is not kept: the cached picture is read unmapped.
    im::PixelBuffer cached = filled(100, 80, kBlack);
    set(cached, 99, 79, {9, 9, 9, 255});
    loader.cacheByteData(cached);
    // A null byte pointer clears the filtered view even though a size is given.
    loader.cacheFilteredData(nullptr, 50, 40);
    EXPECT_FALSE(loader.filteredWidth().has_value());
    EXPECT_EQ(loader.getPixelColor(99, 79, true, false, false), (SampledColor{9, 9, 9, 255}));
}

TEST(ImageLoaderSampling, BufferChoiceFollowsFilteredPosterizedPaintRangeCached) {
    im::ImageLoader loader;
    loader.cacheByteData(filled(2, 2, {1, 1, 1, 255}));
    // The paint range is stored under the current picture's number, with limits 6 and 97.
    loader.storePaintRange({loader.imageNumber(), 6.0, 97.0, share(filled(2, 2, {2, 2, 2, 255}))});
    loader.storePosterization({loader.imageNumber(), 4, share(filled(2, 2, {3, 3, 3, 255}))});
    // Each buffer is filled with a different red value, 1 to 4, so the value read shows which
    // buffer was chosen.
    loader.cacheFilteredData(share(filled(2, 2, {4, 4, 4, 255})), std::nullopt, std::nullopt);
    struct Case {
        bool filtered, paintRange, posterization;
        std::uint8_t expected;
    };
    // The cases show the order of priority: filtered beats posterized, posterized beats paint
    // range, and paint range beats the cached picture. A flag for a buffer that is not held falls
    // through to the next one.
    const Case cases[] = {{true, true, true, 4},    {false, true, true, 3}, {false, true, false, 2},
                          {false, false, false, 1}, {true, false, false, 4}, {false, false, true, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(loader.getPixelColor(1, 1, c.filtered, c.paintRange, c.posterization)->r, c.expected)
            << c.filtered << c.paintRange << c.posterization;
    }
    // Once the filtered data is cleared, a filtered read falls back to the cached picture.
    loader.clearFilteredData();
    EXPECT_EQ(loader.getPixelColor(1, 1, true, false, false)->r, 1);
    // clearCache drops the picture and every derived buffer, so even all three flags return
    // nothing.
    loader.clearCache();
    EXPECT_FALSE(loader.getPixelColor(1, 1, true, true, true).has_value());
    EXPECT_EQ(loader.posterizedLevels(), 0);
    EXPECT_FALSE(loader.paintRangeMinL().has_value());
}

TEST(ImageLoaderCaches, PosterizationSourceLevelsAndClearing) {
    im::ImageLoader loader;
    EXPECT_FALSE(loader.computePosterization(4, false).has_value());  // nothing cached
    loader.cacheByteData(hueloom::testing::syntheticPhotograph(9, 7));

    // Paint range on: the posterization is made from the compressed pixels.
    auto rangeJob = loader.computePaintRange();
    ASSERT_TRUE(rangeJob.has_value());
    // The paint-range job works from the cached picture's bytes.
    EXPECT_EQ(rangeJob->data, loader.cachedByteData());
    EXPECT_TRUE(loader.storePaintRange(im::runPaintRange(*rangeJob)));
    EXPECT_EQ(*loader.paintRangeData(),
              hueloom::imaging::compressPaintRange(*loader.cachedByteData(), 6.0, 97.0));
    EXPECT_FALSE(loader.computePaintRange().has_value());  // held already

    auto job = loader.computePosterization(5, true);
    ASSERT_TRUE(job.has_value());
    // With paint range switched on, posterization takes the compressed bytes as its source.
    EXPECT_EQ(job->data, loader.paintRangeData());
    EXPECT_TRUE(loader.storePosterization(im::runPosterization(*job)));
    EXPECT_EQ(loader.posterizedLevels(), 5);
    EXPECT_FALSE(loader.computePosterization(5, true).has_value());  // same level: no new work

    // The caller clears after the switch changed; now the cached picture is the source.
    loader.clearPosterization();
    job = loader.computePosterization(5, false);
    ASSERT_TRUE(job.has_value());
    EXPECT_EQ(job->data, loader.cachedByteData());
    EXPECT_TRUE(loader.storePosterization(im::runPosterization(*job)));
    EXPECT_EQ(*loader.posterizedData(), hueloom::imaging::posterizeLuminosity(*loader.cachedByteData(), 5));

    // Asking for zero levels gives no job and drops the posterization already stored.
    EXPECT_FALSE(loader.computePosterization(0, false).has_value());
    EXPECT_FALSE(loader.posterizedData());
    EXPECT_EQ(loader.posterizedLevels(), 0);
}

TEST(ImageLoaderCaches, ResultsForAReplacedPictureAreNotStored) {
    im::ImageLoader loader;
    loader.cacheByteData(filled(3, 3, kWhite));
    const auto posterization = loader.computePosterization(3, false);
    const auto paintRange = loader.computePaintRange();
    ASSERT_TRUE(posterization && paintRange);
    const auto posterized = im::runPosterization(*posterization);
    const auto compressed = im::runPaintRange(*paintRange);

    // A new picture arrives while the workers run.
    loader.clearCache();
    loader.cacheByteData(filled(3, 3, kBlack));
    // Both results carry the old picture's number, so storing them is refused.
    EXPECT_FALSE(loader.storePosterization(posterized));
    EXPECT_FALSE(loader.storePaintRange(compressed));
    EXPECT_FALSE(loader.posterizedData());
    EXPECT_FALSE(loader.paintRangeData());
    // Because neither result was kept, a read with both flags on falls through to the new black
    // picture.
    EXPECT_EQ(loader.getPixelColor(0, 0, false, true, true), kBlack);
}
