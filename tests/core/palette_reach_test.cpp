/*
 * Tests how well a four-paint palette can reproduce a picture. One lazily built palette is shared
 * by all tests: mixtures are generated by the shipped mixer, given precomputed OkLab, wrapped in
 * PreparedMixes and indexed for nearest-colour search. measureReach bins each opaque pixel's
 * colour and finds its nearest mixture, tuning shares for near misses unless turned off. Its
 * result drives the shade layer, the shaded copy and the palette preview. The file also checks the
 * index against a brute-force scan and the hue/chroma gamut wheel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "palette_mixer/conversions.h"
#include "palette_mixer/gamut_wheel.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/shipped_mixer.h"

namespace pm = hueloom::palette_mixer;
using hueloom::imaging::PixelBuffer;

namespace {

struct Zorn {
    std::vector<pm::PaintColor> paints;
    std::unique_ptr<pm::PreparedMixes> mixes;
    std::unique_ptr<pm::MixtureIndex> index;
};

const Zorn& zorn() {
    // Built once on the first call and kept in a function-local static, so every test shares the
    // same mixtures and index. The steps run in order: generate, precompute OkLab, wrap the
    // vector, then build the index from the wrapped mixes.
    static const Zorn z = [] {
        Zorn made;
        const auto& catalogue = pm::PaintCatalog::loadEmbedded();
        for (const char* code : {"101", "119", "504", "129"})
            made.paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
        auto mixes = pm::generatePalette(made.paints, pm::GenerationOptions{}, &pm::shippedMixer());
        // OkLab is filled in before the vector is moved into shared ownership, because the shared
        // vector is const afterwards.
        pm::precomputeOkLab(mixes);
        made.mixes = std::make_unique<pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), made.paints);
        made.index = std::make_unique<pm::MixtureIndex>(pm::MixtureIndex::of(*made.mixes));
        return made;
    }();
    return z;
}

// Fills columns x0 up to but not including x1 on every row with RGBA; alpha 0 paints a colour that
// counts as transparent.
void paint(PixelBuffer& picture, int x0, int x1, const pm::RgbColor& color, std::uint8_t alpha = 255) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p = picture.pixel(x, y);
            p[0] = static_cast<std::uint8_t>(color.r);
            p[1] = static_cast<std::uint8_t>(color.g);
            p[2] = static_cast<std::uint8_t>(color.b);
            p[3] = alpha;
        }
}

pm::RgbColor rgbAt(const PixelBuffer& picture, int x, int y) {
    const auto* p = picture.pixel(x, y);
    return {p[0], p[1], p[2]};
}

// A bright green no mixture of white, ochre, red and black comes near.
const pm::RgbColor kNeon{0, 230, 60};

// Steps through every fifth mixture and keeps a colour only when its reach bin is new, so no two
// picture colours share a bin.
TEST(PaletteReach, APictureOfThePalettesOwnMixturesIsWithinReach) {
    const auto& z = zorn();
    // One mixture per colour bin, so every bin stands for exactly one mixture.
    std::vector<pm::RgbColor> colors;
    std::set<std::size_t> bins;
    for (std::size_t i = 0; i < z.mixes->size(); i += 5) {
        const auto rgb = pm::RgbColor::fromHex(z.mixes->mixes()[i].hex);
        const auto bin = pm::reachBin(static_cast<std::uint8_t>(rgb.r), static_cast<std::uint8_t>(rgb.g),
                                      static_cast<std::uint8_t>(rgb.b));
        if (bins.insert(bin).second) colors.push_back(rgb);
    }
    // More than twenty distinct bins are needed for the check to cover a spread of colours.
    ASSERT_GT(colors.size(), 20u);
    // Each colour is a 3-pixel-wide stripe, 4 rows tall.
    PixelBuffer picture(static_cast<int>(colors.size()) * 3, 4);
    for (std::size_t k = 0; k < colors.size(); ++k) paint(picture, static_cast<int>(k) * 3, static_cast<int>(k) * 3 + 3, colors[k]);

    const auto reach = pm::measureReach(picture, *z.mixes, *z.index, pm::shippedMixer());
    EXPECT_EQ(reach.pixels, picture.pixelCount());
    EXPECT_EQ(reach.colors.size(), colors.size());
    EXPECT_DOUBLE_EQ(reach.within02, 1.0);
    EXPECT_DOUBLE_EQ(reach.within04, 1.0);
    EXPECT_LT(reach.median, pm::kReachClose);
    // Nothing is shaded, and the preview paints the picture with mixtures it already holds.
    const auto layer = pm::reachShadeLayer(picture, reach);
    // Alpha is byte 3 of each RGBA pixel; zero everywhere means nothing is shaded.
    for (std::size_t i = 0; i < layer.pixelCount(); ++i) ASSERT_EQ(layer.bytes[i * 4 + 3], 0) << "pixel " << i;
    const auto preview = pm::palettePreview(picture, reach);
    std::set<std::string> mixtureHexes;
    for (const auto& m : z.mixes->mixes()) mixtureHexes.insert(m.hex);
    // Steps by 3 to sample one pixel per stripe. colorOf maps a bin to its entry in reach.colors.
    for (int x = 0; x < preview.width; x += 3) {
        const auto shown = rgbAt(preview, x, 0);
        const auto& c = reach.colors[static_cast<std::size_t>(reach.colorOf[pm::reachBin(
            static_cast<std::uint8_t>(rgbAt(picture, x, 0).r), static_cast<std::uint8_t>(rgbAt(picture, x, 0).g),
            static_cast<std::uint8_t>(rgbAt(picture, x, 0).b))])];
        // Tuned colours use adjusted shares that may give a hex outside the generated list, so
        // only untuned ones must match a mixture.
        if (!c.tuned) {
            EXPECT_TRUE(mixtureHexes.count(shown.toHex())) << shown.toHex() << " at " << x;
        }
    }
}

TEST(PaletteReach, SharesCountOpaquePixelsAndShadeOnlyWhatIsOutOfReach) {
    const auto& z = zorn();
    const auto skin = pm::RgbColor::fromHex(z.mixes->mixes()[20].hex);  // a white–ochre pair
    struct Case {
        const char* what;
        int skinColumns, neonColumns, hiddenNeonColumns;
        double within;
    };
    // within is the share of opaque pixels in reach: 8/16 = 0.5, 12/16 = 0.75, and 0/10 = 0. The
    // 16 transparent neon columns leave the third case at 8/16.
    const Case cases[] = {
        {"half and half", 8, 8, 0, 0.5},
        {"a quarter out of reach", 12, 4, 0, 0.75},
        {"transparent neon does not count", 8, 8, 16, 0.5},
        {"all out of reach", 0, 10, 0, 0.0},
    };
    for (const auto& c : cases) {
        const int width = c.skinColumns + c.neonColumns + c.hiddenNeonColumns;
        PixelBuffer picture(width, 5);
        paint(picture, 0, c.skinColumns, skin);
        paint(picture, c.skinColumns, c.skinColumns + c.neonColumns, kNeon);
        // Alpha 0: these neon columns are transparent and must be left out of every figure.
        paint(picture, c.skinColumns + c.neonColumns, width, kNeon, 0);
        const auto reach = pm::measureReach(picture, *z.mixes, *z.index, pm::shippedMixer());
        // Only opaque pixels count: (skin + neon) columns × 5 rows.
        EXPECT_EQ(reach.pixels, static_cast<std::uint64_t>((c.skinColumns + c.neonColumns) * 5)) << c.what;
        EXPECT_DOUBLE_EQ(reach.within02, c.within) << c.what;
        EXPECT_DOUBLE_EQ(reach.within04, c.within) << c.what;
        // The median pixel is the lower middle one: a skin pixel unless more than half are neon.
        if (c.within >= 0.5) EXPECT_LT(reach.median, pm::kReachClose) << c.what;
        else EXPECT_GT(reach.median, pm::kReachFair) << c.what;

        const auto layer = pm::reachShadeLayer(picture, reach);
        const auto shaded = pm::shadeOutOfReach(picture, reach);
        const auto preview = pm::palettePreview(picture, reach);
        for (int x = 0; x < width; ++x) {
            const bool out = x >= c.skinColumns && x < c.skinColumns + c.neonColumns;
            // Row 2 is a middle row. Only the opaque neon columns may carry a shade alpha, and
            // only they may change colour in the shaded copy.
            EXPECT_EQ(layer.pixel(x, 2)[3] > 0, out) << c.what << " column " << x;
            EXPECT_EQ(rgbAt(shaded, x, 2) == rgbAt(picture, x, 2), !out) << c.what << " column " << x;
            // The preview keeps each pixel's alpha, so transparent areas stay transparent.
            EXPECT_EQ(preview.pixel(x, 2)[3], picture.pixel(x, 2)[3]) << c.what << " alpha at " << x;
            if (out) {
                EXPECT_NE(rgbAt(preview, x, 2), kNeon) << c.what;
            }
            if (x >= c.skinColumns + c.neonColumns) {
                EXPECT_EQ(rgbAt(preview, x, 2), kNeon) << "hidden pixels stay";
            }
        }
    }
}

TEST(PaletteReach, AnEmptyPictureHasNoFigures) {
    const auto& z = zorn();
    // A new PixelBuffer is fully transparent, so no pixel counts and every figure stays 0 rather
    // than dividing by zero.
    PixelBuffer picture(6, 6);  // all transparent
    const auto reach = pm::measureReach(picture, *z.mixes, *z.index, pm::shippedMixer());
    EXPECT_EQ(reach.pixels, 0u);
    EXPECT_TRUE(reach.colors.empty());
    EXPECT_EQ(reach.within02, 0.0);
    EXPECT_EQ(reach.median, 0.0);
}

TEST(PaletteReach, TuningBringsNearMissesCloser) {
    // A light skin between the gradients: the generated mixtures miss it, the
    // tuned shares of the nearest one come closer.
    const auto& z = zorn();
    PixelBuffer picture(4, 4);
    paint(picture, 0, 4, pm::RgbColor::fromHex("#F1C8B0"));
    pm::ReachOptions untuned;
    // Zero tuned colours turns tuning off, giving the raw nearest-mixture distance to compare
    // against.
    untuned.tunedColors = 0;
    const auto before = pm::measureReach(picture, *z.mixes, *z.index, pm::shippedMixer(), untuned);
    const auto after = pm::measureReach(picture, *z.mixes, *z.index, pm::shippedMixer());
    ASSERT_EQ(before.colors.size(), 1u);
    ASSERT_GT(before.colors[0].distance, pm::kReachClose);
    EXPECT_TRUE(after.colors[0].tuned);
    EXPECT_LT(after.colors[0].distance, before.colors[0].distance);
}

// The index's nearest distance must equal the minimum OkLab distance over every mixture, both for
// colours in reach and for ones far outside.
TEST(MixtureIndex, FindsTheNearestPointLikeAFullScan) {
    const auto& z = zorn();
    for (const char* hex : {"#F1C8B0", "#00E63C", "#101010", "#7FB2E0", "#C68E6E"}) {
        const auto target = pm::labToOkLab(pm::rgbToLab(pm::RgbColor::fromHex(hex)));
        double best = 1e9;
        for (const auto& facts : z.mixes->facts()) best = std::min(best, pm::deltaEOkLab(facts.okLab, target));
        EXPECT_DOUBLE_EQ(z.index->nearest(target).distance, best) << hex;
    }
}

// Hue is the angle of (a, b) in degrees, taken in 0..360 so −b gives 270 rather than −90. Chroma
// is the length of (a, b). A neutral colour gets hue 0.
TEST(GamutWheel, HueAndChromaOfTheAxes) {
    struct Case {
        pm::OkLabColor color;
        double hue, chroma;
    };
    const Case cases[] = {
        {{0.5, 0.1, 0.0}, 0, 0.1}, {{0.5, 0.0, 0.1}, 90, 0.1}, {{0.5, -0.1, 0.0}, 180, 0.1},
        {{0.5, 0.0, -0.2}, 270, 0.2}, {{0.5, 0.0, 0.0}, 0, 0.0},
    };
    for (const auto& c : cases) {
        const auto p = pm::wheelPoint(c.color);
        EXPECT_NEAR(p.hue, c.hue, 1e-9) << c.color.a << "," << c.color.b;
        EXPECT_NEAR(p.chroma, c.chroma, 1e-12);
    }
}

TEST(GamutWheel, ReachesWhereThePaletteMixesAndNotBeyond) {
    const auto& z = zorn();
    // At the lightness of cadmium red: red is reachable, a strong blue is not.
    const auto red = pm::labToOkLab(pm::rgbToLab(pm::RgbColor::fromHex(z.paints[2].hex)));
    const auto wheel = pm::gamutWheel(red, *z.mixes, *z.index);
    ASSERT_EQ(wheel.distance.size(), static_cast<std::size_t>(wheel.hueSteps * wheel.chromaSteps));
    ASSERT_EQ(wheel.paints.size(), z.paints.size());
    const auto redPoint = wheel.paints[2].point;
    // Hue and chroma are mapped to grid cells by scaling to the step counts and truncating.
    const int redHue = static_cast<int>(redPoint.hue / 360 * wheel.hueSteps);
    const int redChroma = static_cast<int>(redPoint.chroma / wheel.maxChroma * wheel.chromaSteps);
    EXPECT_LT(wheel.at(redHue, redChroma), pm::kReachFair);
    const int blueHue = static_cast<int>(265.0 / 360 * wheel.hueSteps);
    // The outermost chroma ring at 265° must lie well away from every mixture.
    EXPECT_GT(wheel.at(blueHue, wheel.chromaSteps - 1), 0.15f);
    EXPECT_NEAR(wheel.picked.lightness, red.L, 1e-12);
}

}  // namespace
