// The image view's drawn effects: the Gaussian blur against a direct
// two-dimensional reference, and the Rec. 709 grayscale matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "common/errors.h"
#include "core_reference/literal_filters.h"
#include "imaging/drawn_effects.h"
#include "synthetic_picture.h"

namespace im = hueloom::imaging;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Every output pixel as the full 2-D sum over the clamped neighbourhood,
// rounded once: the separable passes may differ from it by their
// intermediate rounding only.
Bytes referenceBlur(const Bytes& data, int width, int height, double sigma) {
    // reach is half the kernel width, e.g. sigma 1.0 gives 7 taps and a reach of 3.
    const std::vector<double> kernel = im::gaussianKernel(sigma);
    const int reach = static_cast<int>(kernel.size() / 2);
    Bytes out(data.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx) {
                        // Clamping repeats the edge pixels, so a kernel wider than the picture, as
                        // in the 4 × 3 case, still reads only valid indices.
                        const int sx = std::clamp(x + dx, 0, width - 1);
                        const int sy = std::clamp(y + dy, 0, height - 1);
                        // The product of two 1-D weights gives the 2-D weight, and alpha is
                        // blurred like the colour channels.
                        sum += kernel[dx + reach] * kernel[dy + reach] * data[(sy * width + sx) * 4 + c];
                    }
                // There is a single rounding at the end, whereas the separable passes round
                // between passes; this is why the comparison below allows a difference of 1.
                out[(y * width + x) * 4 + c] = static_cast<std::uint8_t>(std::lround(sum));
            }
    return out;
}

Bytes picture(int width, int height) {
    // Deterministic texture with hard edges, so blurring changes it everywhere.
    Bytes data(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &data[(y * width + x) * 4];
            // Red ramps diagonally, green flips between 20 and 220 every three columns, blue ramps
            // down the rows, and alpha is 255 on the left half and 128 on the right.
            p[0] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            p[1] = static_cast<std::uint8_t>(((x / 3) % 2) * 200 + 20);
            p[2] = static_cast<std::uint8_t>((y * 53) % 256);
            p[3] = static_cast<std::uint8_t>(x < width / 2 ? 255 : 128);
        }
    return data;
}

}  // namespace

TEST(DrawnEffects, KernelIsNormalisedAndReachesThreeSigmas) {
    struct Case {
        double sigma;
        std::size_t taps;
    };
    // The cases fit taps = 2·ceil(3σ) + 1: 0.6 → 1 → 3 taps, 4.5 → 5 → 11, 15 → 31.
    for (const Case& c : {Case{0.2, 3}, Case{1.0, 7}, Case{1.5, 11}, Case{5.0, 31}}) {
        const std::vector<double> kernel = im::gaussianKernel(c.sigma);
        EXPECT_EQ(kernel.size(), c.taps) << "sigma " << c.sigma;
        EXPECT_NEAR(std::accumulate(kernel.begin(), kernel.end(), 0.0), 1.0, 1e-12) << "sigma " << c.sigma;
        // Equal end taps check that the kernel is symmetric about its centre.
        EXPECT_DOUBLE_EQ(kernel.front(), kernel.back()) << "sigma " << c.sigma;
    }
}

TEST(DrawnEffects, BlurMatchesTheTwoDimensionalReference) {
    struct Case {
        int width, height;
        double sigma;
    };
    // Odd sizes, a one-pixel line, and a kernel wider than the picture.
    for (const Case& c : {Case{17, 9, 1.0}, Case{5, 23, 2.5}, Case{1, 12, 1.5}, Case{4, 3, 4.0}}) {
        const Bytes data = picture(c.width, c.height);
        const Bytes blurred = im::gaussianBlurRgba(data, c.width, c.height, c.sigma);
        const Bytes reference = referenceBlur(data, c.width, c.height, c.sigma);
        ASSERT_EQ(blurred.size(), reference.size());
        for (std::size_t i = 0; i < blurred.size(); ++i)
            ASSERT_LE(std::abs(blurred[i] - reference[i]), 1)
                << c.width << "x" << c.height << " sigma " << c.sigma << " byte " << i;
        // This proves the blur changed something, so a copy of the input could not pass.
        EXPECT_NE(blurred, data);
    }
}

// The row-at-a-time passes add every pixel's taps in the literal order, so
// they give its bytes exactly; the large picture splits over threads.
TEST(DrawnEffects, BlurEqualsThePixelByPixelPasses) {
    struct Case {
        int width, height;
        double sigma;
    };
    // These include a single column, a single row, a kernel wider than the picture, and a picture
    // large enough to be split.
    for (const Case& c : {Case{17, 9, 1.0}, Case{1, 12, 1.5}, Case{12, 1, 0.7}, Case{4, 3, 4.0}, Case{301, 203, 2.0},
                          Case{64, 48, 0.3}}) {
        const Bytes data = hueloom::testing::syntheticPhotograph(c.width, c.height, true).bytes;
        EXPECT_EQ(im::gaussianBlurRgba(data, c.width, c.height, c.sigma),
                  im::literal::gaussianBlurRgba(data, c.width, c.height, c.sigma))
            << c.width << "x" << c.height << " sigma " << c.sigma;
    }
}

TEST(DrawnEffects, BlurKeepsAFlatPictureAndZeroSigmaCopies) {
    Bytes flat(8 * 6 * 4);
    for (std::size_t i = 0; i < flat.size(); i += 4) {
        flat[i] = 200;
        flat[i + 1] = 100;
        flat[i + 2] = 7;
        flat[i + 3] = 255;
    }
    // The weights sum to 1, so a flat picture stays exactly flat at any sigma.
    EXPECT_EQ(im::gaussianBlurRgba(flat, 8, 6, 3.0), flat);
    const Bytes data = picture(6, 5);
    EXPECT_EQ(im::gaussianBlurRgba(data, 6, 5, 0.0), data);
    // A sigma of zero or NaN returns the input unchanged rather than building a kernel.
    EXPECT_EQ(im::gaussianBlurRgba(data, 6, 5, std::nan("")), data);
}

TEST(DrawnEffects, BlurRejectsAMismatchedBuffer) {
    const Bytes data(10 * 4);
    // 40 bytes cannot be 3 × 3 pixels (36 bytes), and 7 bytes below is not a whole number of
    // pixels.
    EXPECT_THROW(im::gaussianBlurRgba(data, 3, 3, 1.0), hueloom::InvalidArgumentError);
    EXPECT_THROW(im::grayscaleRec709Rgba(Bytes(7)), hueloom::InvalidArgumentError);
}

TEST(DrawnEffects, GrayscaleTakesRec709Luminance) {
    struct Case {
        std::uint8_t r, g, b, a;
        std::uint8_t luma;
    };
    const Case cases[] = {
        {255, 0, 0, 255, 54},     // 54.213
        {0, 255, 0, 255, 182},    // 182.376
        {0, 0, 255, 255, 18},     // 18.411
        {255, 255, 255, 255, 255},
        {0, 0, 0, 255, 0},
        {10, 20, 30, 77, 19},     // 18.596: rounded up, alpha kept
        {128, 128, 128, 0, 128},  // a grey stays itself even when transparent
    };
    // Each case is a single pixel: all three colour bytes become the luma and alpha passes
    // through.
    for (const Case& c : cases) {
        const Bytes out = im::grayscaleRec709Rgba(Bytes{c.r, c.g, c.b, c.a});
        EXPECT_EQ(out, (Bytes{c.luma, c.luma, c.luma, c.a})) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
}
