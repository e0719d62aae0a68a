/*
 * Checks advise(), which ranks catalogue paints not in the palette by how close a recipe using
 * each gets to a target. It also reports reach, the distance the palette alone reaches. Targets go
 * through pickedColorTarget, and every run uses the embedded catalogue and the shipped mixer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "palette_mixer/paint_advice.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/paint_data.h"
#include "palette_mixer/palette.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/shipped_mixer.h"

namespace pm = hueloom::palette_mixer;

namespace {

std::vector<pm::PaintColor> paintsOf(const std::vector<std::string>& codes) {
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    std::vector<pm::PaintColor> paints;
    // findByCode's result is dereferenced without a check, so every code given must exist in the
    // embedded catalogue.
    for (const auto& code : codes) paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
    return paints;
}

pm::LabColor targetOf(const std::string& hex) { return pm::pickedColorTarget(pm::RgbColor::fromHex(hex)); }

TEST(PaintAdvice, ABlueComesFirstForASkyWhenThePaletteHasNone) {
    // Zorn: white, yellow ochre, cadmium red, ivory black.
    const auto palette = paintsOf({"101", "119", "504", "129"});
    const auto advice = pm::advise(targetOf("#7FB2E0"), palette, pm::PaintCatalog::loadEmbedded(), pm::shippedMixer());
    ASSERT_FALSE(advice.suggestions.empty());
    const auto& top = advice.suggestions.front();
    EXPECT_EQ(pm::PaintData::_classifyPaint(top.paint), pm::ColorFamily::blues) << top.paint.name;
    // The top suggestion must at least halve the palette's distance to the target.
    EXPECT_LT(top.distance, advice.reach / 2) << top.paint.name;
    // The suggested recipe uses the suggested paint.
    bool usesIt = false;
    for (const auto& [code, percent] : top.recipe.percent) usesIt = usesIt || code == top.paint.code;
    EXPECT_TRUE(usesIt);
}

TEST(PaintAdvice, SuggestionsAreNewPaintsRankedAndNeverWorseThanThePalette) {
    const auto palette = paintsOf({"102", "129", "118", "125"});
    pm::AdviceOptions options;
    options.count = 4;
    const auto advice =
        pm::advise(targetOf("#2E7D4F"), palette, pm::PaintCatalog::loadEmbedded(), pm::shippedMixer(), options);
    // options.count caps the list, and four suggestions must come back here.
    ASSERT_EQ(advice.suggestions.size(), 4u);
    for (std::size_t k = 0; k < advice.suggestions.size(); ++k) {
        const auto& s = advice.suggestions[k];
        for (const auto& own : palette) EXPECT_NE(s.paint.code, own.code) << "suggested a paint already held";
        EXPECT_LE(s.distance, advice.reach) << s.paint.name;
        // A suggestion's distance is exactly that of its recipe.
        EXPECT_DOUBLE_EQ(s.distance, s.recipe.distance) << s.paint.name;
        if (k > 0) {
            EXPECT_LE(advice.suggestions[k - 1].distance, s.distance) << "out of order at " << k;
        }
    }
}

TEST(PaintAdvice, ACatalogueWithNothingNewGivesOnlyTheReach) {
    const auto palette = paintsOf({"101", "119", "504", "129"});
    // Passing the palette as the catalogue leaves no new paint, so only reach and the palette
    // recipe remain, and their two distances agree.
    const auto advice = pm::advise(targetOf("#C68E6E"), palette, palette, pm::shippedMixer());
    EXPECT_TRUE(advice.suggestions.empty());
    EXPECT_GT(advice.reach, 0.0);
    EXPECT_EQ(advice.reach, advice.paletteRecipe.distance);
}

}  // namespace
