/*
 * Tests that tuning a picked recipe never ends further from the target than the pick's best grid
 * match, keeps the paint and part limits, and reports distances and hex colours that a fresh
 * scalar mix of its own recipe reproduces. It also covers tuning straight from a palette without a
 * grid, a one-paint limit, a target no paint reaches, and rounding shares to whole points. The
 * helpers resolve a preset's paints from the embedded catalogue and build each preset's generated
 * grid once, caching it in a static map for the rest of the run. Every distance is checked again
 * through recheckedDistance, which mixes the recipe on the scalar path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "palette_mixer/conversions.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/palette.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/recipe_rounding.h"
#include "palette_mixer/recipe_tuning.h"
#include "palette_mixer/shipped_mixer.h"

namespace pm = hueloom::palette_mixer;

namespace {

// Resolves the preset's codes in the preset's own order. An unknown id records a non-fatal failure
// and returns an empty list, so the calling test goes on and fails on its own checks.
std::vector<pm::PaintColor> presetPaints(const std::string& id) {
    const auto& catalogue = pm::PaintCatalog::loadEmbedded();
    for (const auto& preset : pm::palettePresets()) {
        if (preset.id != id) continue;
        std::vector<pm::PaintColor> paints;
        for (const auto& code : preset.codes) paints.push_back(*pm::PaintCatalog::findByCode(catalogue, code));
        return paints;
    }
    ADD_FAILURE() << "no preset " << id;
    return {};
}

// A preset's generated mixtures with triples and quadruples, made once per preset.
const pm::PreparedMixes& generated(const std::string& id) {
    // Entries live for the whole run, so the reference handed back stays valid across tests.
    // made[id] inserts an empty slot on first use, and that slot is filled only once.
    static std::map<std::string, std::unique_ptr<pm::PreparedMixes>> made;
    auto& slot = made[id];
    if (!slot) {
        const auto paints = presetPaints(id);
        auto mixes = pm::generatePalette(paints, pm::GenerationOptions{}, &pm::shippedMixer());
        // OkLab values are filled in while the vector is still mutable. After it is moved into the
        // shared const vector, it can no longer be changed.
        pm::precomputeOkLab(mixes);
        slot = std::make_unique<pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes)), paints);
    }
    return *slot;
}

// Converts a hex pick to the Lab target the picker and the tuner both measure against.
pm::LabColor targetOf(const std::string& hex) { return pm::pickedColorTarget(pm::RgbColor::fromHex(hex)); }

// The colour the mixer predicts for a recipe's codes and counts, worked out
// here on the scalar path, and its distance to the target.
double recheckedDistance(const pm::RecipeParts& recipe, const std::vector<pm::PaintColor>& palette,
                         const pm::LabColor& target, std::string* hex = nullptr) {
    std::vector<pm::PaintColor> paints;
    std::vector<double> weights;
    // Each count goes in as a raw weight, without normalising, so percent recipes (summing to 100)
    // and parts recipes are mixed the same way.
    for (const auto& [code, count] : recipe) {
        paints.push_back(*pm::PaintCatalog::findByCode(palette, code));
        weights.push_back(count);
    }
    const auto mixed = pm::mixColorsNeural(paints, weights, pm::shippedMixer());
    if (hex) *hex = mixed.hex;
    return pm::deltaEOkLabFromLab(mixed.lab, target);
}

int total(const pm::RecipeParts& recipe) {
    // Adds up the second member of every pair. For a percent recipe the expected total is 100.
    return std::accumulate(recipe.begin(), recipe.end(), 0, [](int s, const auto& e) { return s + e.second; });
}

// what labels the failure messages, palette is a preset id, and hex is the picked colour.
struct TargetCase {
    const char* what;
    const char* palette;
    const char* hex;
};

// Picks a painter makes: light to deep skin, skies, foliage, earths, shadows,
// and colours no paint of the palette comes near.
const TargetCase kTargets[] = {
    {"light skin, Zorn", "zorn", "#F1C8B0"},     {"mid skin, Zorn", "zorn", "#C68E6E"},
    {"deep skin, Zorn", "zorn", "#6B4232"},      {"warm highlight, Zorn", "zorn", "#FBE7D6"},
    {"sky, limited", "limited", "#8DB6DA"},      {"foliage, landscape", "landscape", "#4F6B2F"},
    {"shadow, earth", "earth", "#3A3330"},       {"pale sky, impressionist", "impressionist", "#C9DDEE"},
    {"neon green, Zorn", "zorn", "#00FF40"},     {"violet, earth", "earth", "#7A3FA0"},
};

class TunedAgainstGrid : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TunedAgainstGrid, NeverFurtherThanThePicksBestAndRecheckedAfterRounding) {
    const auto& c = GetParam();
    const auto& grid = generated(c.palette);
    const auto target = targetOf(c.hex);
    // The pick's selected match is the starting recipe that tuning must match or beat.
    const auto pick = pm::pickRecipes(target, grid, false, false);
    ASSERT_FALSE(pick.matches.empty());
    const auto& best = pick.matches[pick.selectedIndex];

    const auto tuned = pm::tuneRecipe(target, grid, best, pm::shippedMixer());

    EXPECT_LE(tuned.distance, best.distance) << c.what;
    // Percent shares must be whole points summing to exactly 100, and the parts recipe must name
    // the same number of paints, each with at least one part.
    EXPECT_EQ(total(tuned.percent), 100) << c.what;
    EXPECT_LE(static_cast<int>(tuned.percent.size()), pm::kMaxTunedPaints) << c.what;
    EXPECT_LE(total(tuned.parts), pm::kMaxTotalParts) << c.what;
    ASSERT_EQ(tuned.parts.size(), tuned.percent.size()) << c.what;
    for (const auto& [code, count] : tuned.parts) EXPECT_GE(count, 1) << c.what << " " << code;
    // Only a recipe that tuning made itself is rechecked here. A recipe taken from the grid keeps
    // the grid's distance, while its parts version below is rechecked in every case.
    if (!tuned.fromGrid) {
        // What is shown is what the mixer predicts for the rounded recipe.
        std::string hex;
        EXPECT_DOUBLE_EQ(recheckedDistance(tuned.percent, grid.paints(), target, &hex), tuned.distance) << c.what;
        EXPECT_EQ(hex, tuned.hex) << c.what;
    }
    std::string partsHex;
    EXPECT_DOUBLE_EQ(recheckedDistance(tuned.parts, grid.paints(), target, &partsHex), tuned.partsDistance) << c.what;
    EXPECT_EQ(partsHex, tuned.partsHex) << c.what;
}

// Cases are named by index, because the what strings hold spaces and commas that test names cannot
// contain.
INSTANTIATE_TEST_SUITE_P(Picks, TunedAgainstGrid, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::to_string(info.index); });

TEST(RecipeTuning, LightSkinWithZornGetsCloserThanTheGrid) {
    // The grid's three- and four-paint gradients stop short of high white
    // shares, so a light skin is where tuning has room to win.
    const auto& grid = generated("zorn");
    const auto target = targetOf("#F1C8B0");
    const auto pick = pm::pickRecipes(target, grid, false, false);
    const auto& best = pick.matches[pick.selectedIndex];
    const auto tuned = pm::tuneRecipe(target, grid, best, pm::shippedMixer());
    EXPECT_FALSE(tuned.fromGrid);
    // Tuning must cut the grid's distance by at least a quarter, not merely tie it.
    EXPECT_LT(tuned.distance, 0.75 * best.distance) << "grid " << best.distance << " tuned " << tuned.distance;
}

TEST(RecipeTuning, AGeneratedMixtureIsFoundAgainWithoutTheGrid) {
    const auto paints = presetPaints("zorn");
    // The first three paints of the Zorn preset, in preset order, are mixed at known weights to
    // make targets that some recipe is sure to reach.
    const std::vector<pm::PaintColor> mixed = {paints[0], paints[1], paints[2]};
    struct Case {
        std::vector<double> weights;
    };
    const Case cases[] = {{{0.7, 0.2, 0.1}}, {{0.3, 0.5, 0.2}}, {{0.85, 0.1, 0.05}}};
    for (const auto& c : cases) {
        const auto made = pm::mixColorsNeural(mixed, c.weights, pm::shippedMixer());
        // tunePalette gets only the palette, not a grid, and must recover each mixture to within
        // 0.006.
        const auto tuned = pm::tunePalette(made.lab, paints, pm::shippedMixer());
        EXPECT_LT(tuned.distance, 0.006) << made.hex << " came back as " << tuned.hex;
    }
}

TEST(RecipeTuning, OneAllowedPaintGivesTheClosestTube) {
    const auto paints = presetPaints("zorn");
    pm::TuningOptions options;
    // With one paint allowed, the answer is a single tube at 100 percent.
    options.maxPaints = 1;
    const auto tuned = pm::tunePalette(targetOf("#B07A30"), paints, pm::shippedMixer(), options);
    ASSERT_EQ(tuned.percent.size(), 1u);
    EXPECT_EQ(tuned.percent[0].first, "119");  // yellow ochre
    EXPECT_EQ(tuned.percent[0].second, 100);
}

TEST(RecipeTuning, AColourNoPaintReachesGetsTheClosestRecipeWithItsDistance) {
    // Zorn has no green: the best is far, but it is an answer, not an error.
    const auto paints = presetPaints("zorn");
    const auto target = targetOf("#00C040");
    const auto tuned = pm::tunePalette(target, paints, pm::shippedMixer());
    // The distance stays above 0.1, yet a recipe still comes back, and its distance must match a
    // fresh mix of it.
    EXPECT_GT(tuned.distance, 0.1);
    EXPECT_FALSE(tuned.percent.empty());
    EXPECT_DOUBLE_EQ(recheckedDistance(tuned.percent, paints, target), tuned.distance);
}

TEST(RecipeRounding, SharesApportionToTheirTotal) {
    struct Case {
        std::vector<double> shares;
        int total;
        std::vector<int> expected;
    };
    // Worked cases: 0.6, 0.3 and 0.1 of 20 give exactly 12, 6 and 2. Thirds of 100 leave one spare
    // point, which goes to the first share. A 0.4-point share rounds to 0 and is not raised to 1.
    // A total of 0 gives all zeros.
    const Case cases[] = {
        {{0.5, 0.5}, 100, {50, 50}},
        {{1.0 / 3, 1.0 / 3, 1.0 / 3}, 100, {34, 33, 33}},  // the earlier share takes the odd point
        {{0.755, 0.245}, 100, {76, 24}},
        {{0.6, 0.3, 0.1}, 20, {12, 6, 2}},
        {{0.004, 0.996}, 100, {0, 100}},
        {{0.25, 0.75}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::apportionShares(c.shares, c.total), c.expected) << c.shares.size() << " shares to " << c.total;
    }
}

}  // namespace
