// The shipped weights must make believable paint: these are the behaviours a
// painter checks first, measured with the application's own mixer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "common/assets.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_catalog.h"

namespace pm = hueloom::palette_mixer;

namespace {

const pm::PaintMixer& shippedMixer() {
    // Built once, on the first call. If the asset is missing, the lambda throws into whichever
    // test called first, and the next call tries again.
    static const pm::PaintMixer mixer = [] {
        const auto bytes = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath);
        if (!bytes) throw std::runtime_error("no shipped weights");
        pm::PaintMixer m;
        m.loadFromBytes(*bytes);
        return m;
    }();
    return mixer;
}

pm::PaintRgb colorOf(const std::string& code) {
    // Finds the code in the embedded catalogue, decodes its hex into 8-bit channels and returns
    // them as a PaintRgb. An unknown code throws rather than returning a colour.
    const auto* paint = pm::PaintCatalog::findByCode(pm::PaintCatalog::loadEmbedded(), code);
    if (paint == nullptr) throw std::runtime_error("no paint " + code);
    const auto rgb = pm::RgbColor::fromHex(paint->hex);
    return {rgb.r, rgb.g, rgb.b};
}

struct Lch {
    double L, C, hDegrees;
};

Lch lchOf(const std::array<double, 3>& lab) {
    // atan2 gives a hue in (-180, 180]; negative values are shifted into [0, 360), so -90 becomes
    // 270.
    double h = std::atan2(lab[2], lab[1]) * 180 / std::numbers::pi;
    if (h < 0) h += 360;
    return {lab[0], std::hypot(lab[1], lab[2]), h};
}

std::array<double, 3> oklabOf(const pm::PaintRgb& rgb) {
    // Scales the 0 to 255 channels to the 0 to 1 range before converting to Oklab.
    return pm::PaintMixer::srgbToOklab(rgb[0] / 255.0, rgb[1] / 255.0, rgb[2] / 255.0);
}

// What the network predicts, before the 8-bit rounding.
std::array<double, 3> predictedOklab(const std::vector<pm::PaintRgb>& colors, const std::vector<double>& weights) {
    // Uses _forward instead of mix, so small differences such as a slot swap are not hidden by
    // rounding to 8-bit colour.
    const auto out = shippedMixer()._forward(pm::PaintMixer::buildInput(colors, weights));
    return {out[0], out[1], out[2]};
}

double distance(const std::array<double, 3>& p, const std::array<double, 3>& q) {
    // Euclidean distance in Oklab; the thresholds below, such as 0.01 and 0.02, are in these
    // units.
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
}

double hueGap(double h1, double h2) {
    // Hue difference on a circle: 350 and 10 give a raw gap of 340, so the result is 20.
    const double d = std::fabs(h1 - h2);
    return std::min(d, 360 - d);
}

constexpr const char* kCadmiumYellow = "402";
constexpr const char* kUltramarineBlue = "113";
constexpr const char* kTitaniumWhite = "101";
constexpr const char* kCadmiumRed = "504";

}  // namespace

TEST(ShippedPaintMixer, FileHasTheExactLayoutSize) {
    const auto bytes = hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath);
    ASSERT_TRUE(bytes.has_value());
    // A fixed byte count; a change to the weight layout must change this number too.
    EXPECT_EQ(bytes->size(), 1081868u);
}

TEST(ShippedPaintMixer, CadmiumYellowAndUltramarineMakeGreen) {
    const auto yellow = colorOf(kCadmiumYellow), blue = colorOf(kUltramarineBlue);
    // OkLab hue angles: yellow about 100°, blue about 265°; greens lie between
    // 120° and 180° (the Kubelka–Munk model puts 7 : 3 at 129°, 1 : 1 at 150°).
    for (const double blueShare : {0.3, 0.4, 0.5}) {
        // mix returns an 8-bit colour, which is converted back to Oklab LCh. The hue must fall
        // strictly between 120 and 180 for blue shares of 0.3, 0.4 and 0.5.
        const auto mixed = lchOf(oklabOf(shippedMixer().mix(std::vector<pm::PaintRgb>{yellow, blue}, std::vector<double>{1 - blueShare, blueShare})));
        EXPECT_GT(mixed.hDegrees, 120) << blueShare;
        EXPECT_LT(mixed.hDegrees, 180) << blueShare;
        EXPECT_GT(mixed.C, 0.03) << blueShare << ": a green, not a grey";
    }
}

TEST(ShippedPaintMixer, WhiteLightensCadmiumRedKeepingItsHue) {
    const auto white = colorOf(kTitaniumWhite), red = colorOf(kCadmiumRed);
    const auto redLch = lchOf(oklabOf(red));
    double previousL = redLch.L;
    for (const double whiteShare : {0.2, 0.5, 0.8}) {
        const auto tint = lchOf(oklabOf(shippedMixer().mix(std::vector<pm::PaintRgb>{white, red}, std::vector<double>{whiteShare, 1 - whiteShare})));
        // L must rise strictly at each step, starting from the pure red's L. The hue must stay
        // within 20 degrees of the red's hue, measured around the circle.
        EXPECT_GT(tint.L, previousL) << whiteShare << ": more white, lighter";
        EXPECT_LT(hueGap(tint.hDegrees, redLch.hDegrees), 20) << whiteShare;
        previousL = tint.L;
    }
}

TEST(ShippedPaintMixer, ComplementaryPairNeutralises) {
    // Ultramarine Blue and Burnt Sienna: somewhere along their gradient they
    // cancel to a near-grey, far duller than either paint.
    const auto blue = colorOf(kUltramarineBlue), sienna = colorOf("125");
    // The duller paint's chroma sets the bar: the most neutral mixture must drop below a third of
    // it.
    const double paintChroma = std::min(lchOf(oklabOf(blue)).C, lchOf(oklabOf(sienna)).C);
    double lowest = 1e9;
    // Nineteen interior steps, s = 0.05 to 0.95; the pure paints at the two ends are never
    // sampled.
    for (int step = 1; step < 20; ++step) {
        const double s = step / 20.0;
        lowest = std::min(lowest, lchOf(predictedOklab({blue, sienna}, {1 - s, s})).C);
    }
    EXPECT_LT(lowest, 0.03);
    EXPECT_LT(lowest, paintChroma / 3);
}

TEST(ShippedPaintMixer, EveryPaintAloneKeepsItsOwnColour) {
    for (const auto& paint : pm::PaintCatalog::loadEmbedded()) {
        const auto rgb = pm::RgbColor::fromHex(paint.hex);
        const pm::PaintRgb color{rgb.r, rgb.g, rgb.b};
        // A single paint with weight 1 must come back within 0.02 of its own Oklab colour after
        // rounding.
        const auto mixed = shippedMixer().mix(std::vector<pm::PaintRgb>{color}, std::vector<double>{1});
        EXPECT_LE(distance(oklabOf(mixed), oklabOf(color)), 0.02) << paint.code << " " << paint.name;
    }
}

TEST(ShippedPaintMixer, SlotOrderHardlyMatters) {
    // Two-paint recipes a painter would try first: each one against its slots swapped.
    const struct {
        std::vector<std::string> codes;
        std::vector<double> weights;
    } recipes[] = {
        {{kCadmiumYellow, kUltramarineBlue}, {1, 1}},
        {{kTitaniumWhite, kCadmiumRed}, {3, 1}},
        {{kUltramarineBlue, "125"}, {6, 4}},
    };
    for (const auto& recipe : recipes) {
        std::vector<pm::PaintRgb> colors;
        for (const auto& code : recipe.codes) colors.push_back(colorOf(code));
        auto swappedColors = colors;
        auto swappedWeights = recipe.weights;
        // Swapping the first and last slot together with their weights fully reverses a two-paint
        // recipe.
        std::swap(swappedColors.front(), swappedColors.back());
        std::swap(swappedWeights.front(), swappedWeights.back());
        EXPECT_LT(distance(predictedOklab(colors, recipe.weights), predictedOklab(swappedColors, swappedWeights)), 0.01)
            << recipe.codes.front() << " with " << recipe.codes.back();
    }

    // And on average over random mixtures of two to four catalogue paints.
    const auto& catalog = pm::PaintCatalog::loadEmbedded();
    // A fixed seed makes the random recipes the same on every run.
    std::mt19937 rng(7);
    double total = 0;
    int swaps = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const std::size_t count = 2 + rng() % 3;
        std::vector<pm::PaintRgb> colors;
        std::vector<double> weights;
        for (std::size_t k = 0; k < count; ++k) {
            const auto rgb = pm::RgbColor::fromHex(catalog[rng() % catalog.size()].hex);
            colors.push_back({rgb.r, rgb.g, rgb.b});
            weights.push_back(1 + rng() % 99);
        }
        const auto base = predictedOklab(colors, weights);
        // Slot 0 is swapped with each other slot in turn, giving count - 1 swaps per trial. The
        // mean distance over all swaps must stay under 0.01.
        for (std::size_t k = 1; k < count; ++k) {
            auto c = colors;
            auto w = weights;
            std::swap(c[0], c[k]);
            std::swap(w[0], w[k]);
            total += distance(predictedOklab(c, w), base);
            ++swaps;
        }
    }
    EXPECT_LT(total / swaps, 0.01);
}
