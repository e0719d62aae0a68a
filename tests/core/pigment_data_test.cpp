// The shipped Aldermoor pigment data against the catalogue and the
// Kubelka–Munk model it was made for.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <string>

#include "color_science/pigment_loader.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_catalog.h"
#include "spectral/kubelka_munk.h"
#include "spectral/paint_spectra.h"

using namespace hueloom;
using color_science::Pigment;

namespace {

// How far the masstone may be from the catalogue colour (OkLab distance).
constexpr double kMasstoneTolerance = 0.01;
// "Far more": a staining pigment must move white at least this many times as far.
constexpr double kFarMoreFactor = 1.5;
// Parts of white per part of paint in the tint. A larger value dilutes every paint more and
// shrinks both distances that StainingPigmentsTintWhiteFarMore compares.
constexpr double kTintWhiteParts = 10;

// A linear scan for an exact name: the first match wins, and an unknown name throws, which fails
// the calling test instead of comparing against some default.
const Pigment& pigmentNamed(const std::string& name) {
    for (const auto& pigment : *color_science::loadPigments()) {
        if (pigment.name == name) return pigment;
    }
    throw std::runtime_error("no pigment named " + name);
}

// Mean scattering over all S samples, used as one number for hiding power; the spectra hold 81
// samples, so the divisor is never zero.
double meanS(const Pigment& pigment) {
    const auto& s = pigment.S.ks();
    return std::accumulate(s.begin(), s.end(), 0.0) / static_cast<double>(s.size());
}

// How far (OkLab) a 1 : 10 mixture with Titanium White No.1 lies from that white.
double tintDistance(const std::string& name) {
    // Both mixtures use the same white, so the distance measures only what one part of paint does
    // to ten parts of white. The white alone at weight 1 gives the baseline colour.
    const auto& white = pigmentNamed("Titanium White No.1 (Safflower Oil)");
    const auto& paint = pigmentNamed(name);
    const auto w = spectral::spectraOf(white), p = spectral::spectraOf(paint);
    const spectral::MixComponent whiteAlone[] = {{w.K, w.S, 1.0}};
    const spectral::MixComponent tint[] = {{p.K, p.S, 1.0}, {w.K, w.S, kTintWhiteParts}};
    // A paint that left the white unchanged would give 0.
    return palette_mixer::deltaEOkLab(spectral::mixColor(whiteAlone).oklab, spectral::mixColor(tint).oklab);
}

// A separator goes in only once text is non-empty, so {"A"} gives "A" and {"A", "B"} gives "A, B",
// the form pigmentCode must take.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

TEST(PigmentData, OneEntryPerCataloguePaintInCatalogueOrder) {
    const auto& catalogue = palette_mixer::PaintCatalog::loadEmbedded();
    const auto pigments = color_science::loadPigments();
    // Same length and pairing by index: the data must list the paints in catalogue order, not
    // merely contain them.
    ASSERT_EQ(pigments->size(), catalogue.size());
    const std::set<std::string> opacities = {"opaque", "semi-opaque", "semi-transparent", "transparent"};
    const std::set<std::string> strengths = {"low", "moderate", "high", "very high"};
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const auto& paint = catalogue[i];
        const auto& pigment = (*pigments)[i];
        EXPECT_EQ(pigment.name, paint.name) << i;
        EXPECT_EQ(pigment.pigmentCode, joined(paint.pigments)) << paint.name;
        EXPECT_EQ(pigment.brand, "Aldermoor");
        ASSERT_TRUE(pigment.displayRgb.has_value()) << paint.name;
        const auto hex = palette_mixer::RgbColor::fromHex(paint.hex);
        EXPECT_EQ(*pigment.displayRgb, (color_science::SrgbColor{hex.r, hex.g, hex.b})) << paint.name;
        ASSERT_TRUE(pigment.lab.has_value()) << paint.name;
        EXPECT_EQ(*pigment.lab, (std::array<double, 3>{paint.lab.L, paint.lab.a, paint.lab.b})) << paint.name;
        // A missing opacity becomes "", which is not in the set, so it fails as well.
        EXPECT_TRUE(opacities.count(pigment.opacity.value_or(""))) << paint.name;
        EXPECT_TRUE(strengths.count(pigment.tintingStrength.value_or(""))) << paint.name;
    }
}

TEST(PigmentData, MasstoneIsTheCatalogueColour) {
    const auto spectra = spectral::catalogueSpectra();
    ASSERT_EQ(spectra.size(), palette_mixer::PaintCatalog::loadEmbedded().size());
    for (const auto& paint : palette_mixer::PaintCatalog::loadEmbedded()) {
        const auto& own = spectra.at(paint.code);
        // Matching the first K sample ties each spectrum found by catalogue code to the loaded
        // pigment of the same name.
        EXPECT_EQ(own.K.front(), pigmentNamed(paint.name).K.ks().front()) << paint.name;
        // The masstone is the paint on its own, taken from its K and S reflectance. It is compared
        // in OkLab with the catalogue's L*a*b* converted.
        const auto masstone = spectral::colorOfReflectance(spectral::reflectance(own.K, own.S));
        const double distance = palette_mixer::deltaEOkLab(masstone.oklab, palette_mixer::labToOkLab(paint.lab));
        EXPECT_LT(distance, kMasstoneTolerance) << paint.code << " " << paint.name;
    }
}

TEST(PigmentData, ScatteringFollowsHidingPower) {
    const std::map<std::string, int> rank = {
        {"transparent", 0}, {"semi-transparent", 1}, {"semi-opaque", 2}, {"opaque", 3}};
    const auto pigments = color_science::loadPigments();
    for (const auto& p : *pigments) {
        for (const auto& q : *pigments) {
            // Only pairs with different ranks are compared, so two opaque paints may scatter in
            // either order. Every opaque pigment must exceed every less opaque one in mean S.
            if (rank.at(*p.opacity) > rank.at(*q.opacity)) {
                EXPECT_GT(meanS(p), meanS(q)) << p.name << " (" << *p.opacity << ") vs " << q.name << " ("
                                              << *q.opacity << ")";
            }
        }
    }
    // Named examples a painter would check.
    const std::vector<std::pair<std::string, std::string>> strongerScatterer = {
        {"Titanium White No.1 (Safflower Oil)", "Zinc White"},
        {"Titanium White No.1 (Safflower Oil)", "Cadmium Red"},
        {"Venetian Red", "Transparent Oxide Red"},
        {"Cadmium Yellow", "Yellow Lake"},
        {"Cerulean Blue", "Phthalocyanine Blue Red Shade"},
        {"Oxide of Chromium", "Viridian"},
    };
    // These pairs are compared by mean S whatever their opacity labels, so they hold even where
    // both paints share a rank.
    for (const auto& [more, less] : strongerScatterer) {
        EXPECT_GT(meanS(pigmentNamed(more)), meanS(pigmentNamed(less))) << more << " vs " << less;
    }
}

TEST(PigmentData, StainingPigmentsTintWhiteFarMore) {
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"Phthalocyanine Blue Red Shade", "Cobalt Blue"},
        {"Phthalocyanine Green Yellow Shade", "Cobalt Green Deep"},
        {"Phthalocyanine Green Yellow Shade", "Yellow Ochre"},
        {"Deep Purple (Dioxazine)", "Raw Sienna"},
        {"Deep Purple (Dioxazine)", "Zinc White"},
        {"Phthalocyanine Blue Red Shade", "Yellow Ochre"},
    };
    for (const auto& [strong, weak] : pairs) {
        const double strongDistance = tintDistance(strong);
        const double weakDistance = tintDistance(weak);
        // For example, a weak distance of 0.04 requires the staining pigment to move white more
        // than 0.06.
        EXPECT_GT(strongDistance, kFarMoreFactor * weakDistance)
            << strong << " moves white " << strongDistance << ", " << weak << " " << weakDistance;
    }
}
