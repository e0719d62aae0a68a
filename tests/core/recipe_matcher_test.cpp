#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core_reference/recipe_pick_one_by_one.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_matcher.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/recipe_rules.h"

namespace pm = hueloom::palette_mixer;

namespace {

pm::PaintColor paint(const std::string& code, const std::string& name) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = "#808080";
    return p;
}

// A small palette with one paint of every kind the rules tell apart.
const std::vector<pm::PaintColor>& palette() {
    static const std::vector<pm::PaintColor> paints = {
        paint("101", "Titanium White No.1 (Safflower Oil)"),
        paint("119", "Yellow Ochre"),
        paint("125", "Burnt Sienna"),
        paint("129", "Ivory Black"),
        paint("504", "Cadmium Red"),
        paint("402", "Cadmium Yellow"),
        paint("511", "Viridian"),
        paint("113", "Ultramarine Blue"),
        paint("246", "Brilliant Orange"),
        paint("209", "Phthalocyanine Blue Lake"),
    };
    return paints;
}

pm::MixedColor mixture(const std::string& name, pm::LabColor lab, pm::RecipeParts parts) {
    pm::MixedColor m;
    m.hex = "#000000";
    m.lab = lab;
    m.name = name;
    m.category = "test";
    m.mix = std::move(parts);
    return m;
}

// A mixture placed exactly in OkLab (for distances) with its own L*a*b* (for hues).
pm::MixedColor placed(const std::string& name, pm::OkLabColor okLab, pm::LabColor lab, pm::RecipeParts parts = {}) {
    auto m = mixture(name, lab, parts.empty() ? pm::RecipeParts{{"504", 100}} : std::move(parts));
    m.okLab = okLab;
    return m;
}

double scoreOf(const pm::LabColor& target, const pm::MixedColor& m, bool flesh, bool landscape) {
    const std::vector<pm::MixedColor> one = {m};
    const auto matches = pm::findClosestMatches(target, one, palette(), 1, flesh, landscape);
    EXPECT_EQ(matches.size(), 1u);
    return matches.empty() ? NAN : matches[0].score;
}

std::vector<std::string> names(const std::vector<pm::ColorMatch>& matches) {
    std::vector<std::string> result;
    for (const auto& m : matches) result.push_back(m.mixedColor.name);
    return result;
}

pm::LabColor labAtHue(double hueDegrees, double chroma = 30, double L = 50) {
    const double r = hueDegrees * M_PI / 180;
    return {L, chroma * std::cos(r), chroma * std::sin(r)};
}

}  // namespace

TEST(RecipeMatcher, SkinAndLandscapeTargets) {
    const struct {
        pm::LabColor lab;
        bool skin;
        bool landscape;
    } cases[] = {
        {{60, 15, 20}, true, true},     // hue 53°, chroma 25: also an earthy tone
        {{60, 15, 45}, false, false},   // b* not below 40; chroma 47.4 too strong for earthy tones
        {{90, 10, 10}, false, false},   // too light
        {{35, 0.1, 5.1}, true, false},  // edges of the skin band
        {{60, 0, 20}, false, true},     // a* must be above 0 for skin; hue 90, chroma 20: foliage
        {{50, -30, 30}, false, true},   // foliage: hue 135°, chroma 42.4
        {{50, -10, -20}, false, true},  // sky: hue 243°, chroma 22.4
        {{50, 10, 20}, true, true},     // earthy: hue 63°, chroma 22.4
        {{50, 30, 40}, false, false},   // chroma 50: too strong for earthy tones
        {{10, -30, 30}, false, false},  // foliage hue but too dark
        {{95, -10, -20}, false, false}, // sky hue but too light
        {{50, -4, -7}, false, true},    // sky hue, chroma 8.06
        {{50, -4, -6.9}, false, false}, // sky hue, chroma 7.98: too grey
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::isSkinTone(c.lab), c.skin) << c.lab.toString();
        EXPECT_EQ(pm::isLandscapeColor(c.lab), c.landscape) << c.lab.toString();
    }
}

TEST(RecipeMatcher, HueAngle) {
    EXPECT_TRUE(std::isnan(pm::_hueAngle(0, 0)));
    EXPECT_TRUE(std::isnan(pm::_hueAngle(0.0005, -0.0005)));
    EXPECT_DOUBLE_EQ(pm::_hueAngle(1, 0), 0);
    EXPECT_DOUBLE_EQ(pm::_hueAngle(0, 1), 90);
    EXPECT_DOUBLE_EQ(pm::_hueAngle(-1, 0), 180);
    EXPECT_DOUBLE_EQ(pm::_hueAngle(0, -1), 270);
    EXPECT_NEAR(pm::_hueAngle(-10, -20), 243.43, 0.01);
}

TEST(RecipeRules, PaintNameTests) {
    const struct {
        const char* name;
        bool white, black, nonTraditional, nonNatural;
    } cases[] = {
        {"Titanium White No.1 (Safflower Oil)", true, false, false, false},
        {"Cremnitz No.2 (Linseed Oil)", true, false, false, false},
        {"Unbleached Titanium Dioxide", true, false, false, false},
        {"Ivory Black", false, true, false, false},
        {"Neutral Tint", false, true, false, false},
        {"Paynes Grey", false, true, false, false},
        {"Payne's Grey", false, true, false, false},
        {"Phthalocyanine Green Lake", false, false, true, false},
        {"Cadmium Yellow Lemon", false, false, true, false},
        {"Cadmium Red", false, false, false, false},
        {"Brilliant Orange", false, false, true, true},
        {"Brilliant Pink", false, false, false, true},
        {"Brilliant Green", false, false, true, false},
        {"Deep Purple (Dioxazine)", false, false, true, false},
        {"Quinacridone Violet", false, false, true, false},
        {"Fluorescent Rose", false, false, true, true},
        {"Neon Yellow", false, false, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pm::isWhitePaint(c.name), c.white) << c.name;
        EXPECT_EQ(pm::isBlackPaint(c.name), c.black) << c.name;
        EXPECT_EQ(pm::isNonTraditionalForSkin(c.name), c.nonTraditional) << c.name;
        EXPECT_EQ(pm::isNonNaturalForLandscape(c.name), c.nonNatural) << c.name;
    }
}

TEST(RecipeRules, DominantPaintIsTheFirstLargestPositivePart) {
    EXPECT_EQ(pm::dominantPart({{"504", 50}, {"101", 50}}), 0u);
    EXPECT_EQ(pm::dominantPart({{"504", 20}, {"101", 50}, {"119", 50}}), 1u);
    EXPECT_EQ(pm::dominantPart({{"504", -5}, {"101", 3}}), 1u);
    EXPECT_FALSE(pm::dominantPart({{"504", 0}}).has_value());
    EXPECT_FALSE(pm::dominantPart({}).has_value());

    const auto& paints = palette();
    EXPECT_TRUE(pm::mixHasWhiteDominant({{"101", 50}, {"504", 50}}, paints));
    EXPECT_FALSE(pm::mixHasWhiteDominant({{"504", 50}, {"101", 50}}, paints));
    EXPECT_TRUE(pm::mixHasNonWhiteNonEarthDominant({{"504", 50}, {"101", 50}}, paints));
    EXPECT_FALSE(pm::mixHasNonWhiteNonEarthDominant({{"119", 60}, {"504", 40}}, paints));
    // An unknown dominant code counts as no paint, even if a known one follows.
    EXPECT_FALSE(pm::mixHasWhiteDominant({{"999", 60}, {"101", 40}}, paints));
    EXPECT_FALSE(pm::mixHasNonWhiteNonEarthDominant({{"999", 60}, {"504", 40}}, paints));
    EXPECT_EQ(pm::countEarthPigments({{"119", 60}, {"125", 30}, {"999", 10}}, paints), 2);
    EXPECT_EQ(pm::countLandscapePigments({{"119", 60}, {"511", 30}, {"504", 10}}, paints), 2);
    EXPECT_TRUE(pm::mixIsSingleBlack({{"129", 100}}, paints));
    EXPECT_FALSE(pm::mixIsSingleBlack({{"129", 90}, {"101", 10}}, paints));
}

TEST(RecipeMatcher, SkinToneBonusesAndPenalties) {
    // The mixture has the target's own colour, so the score is the bonus alone.
    const pm::LabColor skin{60, 15, 20};
    const pm::LabColor lightSkin{70, 15, 20};
    const auto at = [](pm::LabColor lab, pm::RecipeParts parts) { return mixture("m", lab, std::move(parts)); };
    // Flesh focus off: one earth bonus, however many earths.
    EXPECT_EQ(scoreOf(skin, at(skin, {{"119", 100}}), false, false), -0.0075);
    EXPECT_EQ(scoreOf(skin, at(skin, {{"119", 50}, {"125", 50}}), false, false), -0.0075);
    EXPECT_EQ(scoreOf(skin, at(skin, {{"504", 100}}), false, false), 0);
    // Unknown codes are no paint at all.
    EXPECT_EQ(scoreOf(skin, at(skin, {{"998", 50}, {"999", 50}}), false, false), 0);
    // Flesh focus on.
    EXPECT_EQ(scoreOf(skin, at(skin, {{"119", 100}}), true, false), -0.035);
    EXPECT_EQ(scoreOf(skin, at(skin, {{"119", 50}, {"125", 50}}), true, false), -0.035 + -0.015);
    EXPECT_EQ(scoreOf(skin, at(skin, {{"402", 100}}), true, false), 0.025);
    // Light flesh: white-led recipes rise, colour-led ones sink.
    EXPECT_EQ(scoreOf(lightSkin, at(lightSkin, {{"101", 60}, {"119", 40}}), true, false), -0.035 - 0.04);
    EXPECT_EQ(scoreOf(lightSkin, at(lightSkin, {{"504", 60}, {"101", 40}}), true, false), 0.035);
    EXPECT_EQ(scoreOf(skin, at(skin, {{"504", 60}, {"101", 40}}), true, false), 0);
    // Not a skin tone: no flesh rules apart from the chroma term.
    const pm::LabColor green{50, -30, 30};
    EXPECT_EQ(scoreOf(green, at(green, {{"119", 50}, {"125", 50}}), true, false), 0);
}

TEST(RecipeMatcher, ChromaPenaltyWithFleshFocus) {
    // Target chroma 20, mixture chroma 30: ratio 1.5, penalty 0.5 × 0.035.
    const pm::LabColor target{50, 0, 20};
    const auto strong = mixture("m", {50, 0, 30}, {{"504", 100}});
    const double distance = pm::deltaEOkLab(pm::labToOkLab(target), pm::labToOkLab(strong.lab));
    EXPECT_NEAR(scoreOf(target, strong, true, false) - distance, 0.0175, 1e-12);
    EXPECT_EQ(scoreOf(target, strong, false, false), distance);
    // Within 0.8..1.2 of the target's chroma there is no penalty.
    const auto close = mixture("m", {50, 0, 23}, {{"504", 100}});
    EXPECT_EQ(scoreOf(target, close, true, false),
              pm::deltaEOkLab(pm::labToOkLab(target), pm::labToOkLab(close.lab)));
    // A grey target (chroma at most 1) has no chroma to match.
    const pm::LabColor grey{50, 0.5, 0.5};
    EXPECT_EQ(scoreOf(grey, strong, true, false), pm::deltaEOkLab(pm::labToOkLab(grey), pm::labToOkLab(strong.lab)));
}

TEST(RecipeMatcher, LandscapeBonusesAndPenalties) {
    const pm::LabColor foliage{50, -30, 30};
    const auto at = [&](pm::RecipeParts parts) { return mixture("m", foliage, std::move(parts)); };
    EXPECT_EQ(scoreOf(foliage, at({{"511", 100}}), false, true), -0.03);
    EXPECT_EQ(scoreOf(foliage, at({{"511", 50}, {"119", 50}}), false, true), -0.03 + -0.01);
    EXPECT_EQ(scoreOf(foliage, at({{"511", 50}, {"246", 50}}), false, true), -0.03 + 0.02);
    EXPECT_EQ(scoreOf(foliage, at({{"511", 100}}), false, false), 0);
    // A target that is not a landscape colour gets none of it.
    const pm::LabColor violet{50, 30, -30};
    EXPECT_EQ(scoreOf(violet, mixture("m", violet, {{"511", 100}}), false, true), 0);
}

TEST(RecipeMatcher, EqualScoresKeepInputOrder) {
    // Hundreds of mixtures of one colour: any unstable sort would reorder them.
    const pm::LabColor target{50, 10, 10};
    std::vector<pm::MixedColor> mixes;
    for (int i = 0; i < 300; ++i) mixes.push_back(mixture("m" + std::to_string(i), {55, 12, 8}, {{"504", 100}}));
    mixes.push_back(mixture("far", {20, 40, -40}, {{"504", 100}}));
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 1, false, false)),
              std::vector<std::string>{"m0"});
    // All of one hue below the target's: the alternatives go before the best,
    // as many as a side keeps, in input order.
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 3, false, false, 0)),
              (std::vector<std::string>{"m1", "m0"}));
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 5, false, false, 0)),
              (std::vector<std::string>{"m1", "m2", "m0"}));
}

TEST(RecipeMatcher, MaxResultsBelowTwoIsThePlainBest) {
    const pm::LabColor target{50, 0, 20};
    const auto ok = pm::labToOkLab(target);
    const std::vector<pm::MixedColor> mixes = {
        placed("second", {ok.L + 0.03, ok.a, ok.b}, labAtHue(60)),
        placed("best", {ok.L + 0.01, ok.a, ok.b}, labAtHue(120)),
    };
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 1, false, false)),
              std::vector<std::string>{"best"});
    EXPECT_TRUE(pm::findClosestMatches(target, mixes, palette(), 0, false, false).empty());
    EXPECT_TRUE(pm::findClosestMatches(target, mixes, palette(), -3, false, false).empty());
    EXPECT_TRUE(pm::findClosestMatches(target, {}, palette(), 12, false, false).empty());
    // Two chosen: arranged, the lower hue first.
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 2, false, false)),
              (std::vector<std::string>{"second", "best"}));
}

TEST(RecipeMatcher, DiversityRuleSkipsLoneBlacksAndNearDuplicates) {
    const pm::LabColor target{50, 0, 20};
    const auto ok = pm::labToOkLab(target);
    const auto at = [&](double dL) { return pm::OkLabColor{ok.L + dL, ok.a, ok.b}; };
    const std::vector<pm::MixedColor> mixes = {
        placed("best", at(0.001), labAtHue(90)),
        placed("lone black", at(0.05), labAtHue(100), {{"129", 100}}),
        placed("twin of best", at(0.011), labAtHue(80)),
        placed("black with white", at(0.06), labAtHue(70), {{"129", 50}, {"101", 50}}),
        placed("other", at(-0.08), labAtHue(110)),
    };
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 9, false, false)),
              (std::vector<std::string>{"black with white", "best", "other"}));
    // Without the rule every mixture may be chosen.
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 9, false, false, 0)),
              (std::vector<std::string>{"black with white", "twin of best", "best", "lone black", "other"}));
    // A lone black that is the closest of all is still the first choice.
    const std::vector<pm::MixedColor> blackFirst = {placed("lone black", at(0), labAtHue(90), {{"129", 100}}),
                                                    placed("other", at(0.1), labAtHue(90))};
    EXPECT_EQ(pm::findClosestMatches(target, blackFirst, palette(), 9, false, false).size(), 2u);
}

TEST(RecipeMatcher, AlternativesAreArrangedByHueAroundTheBest) {
    const pm::LabColor target = labAtHue(350);
    const auto ok = pm::labToOkLab(target);
    const auto at = [&](double d) { return pm::OkLabColor{ok.L + d, ok.a, ok.b}; };
    // Scores rise with the distance; hues relative to 350°, across 0°.
    const std::vector<pm::MixedColor> mixes = {
        placed("best", at(0.001), labAtHue(352)),
        placed("-40", at(0.002), labAtHue(310)),
        placed("-10", at(0.003), labAtHue(340)),
        placed("+20", at(0.004), labAtHue(10)),
        placed("-60", at(0.005), labAtHue(290)),
        placed("-5", at(0.006), labAtHue(345)),
        placed("+5", at(0.007), labAtHue(355)),
        placed("neutral", at(0.008), {50, 0, 0}),
    };
    // 8 chosen: keep 3 a side, the best-scoring three of each, ordered by hue.
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 12, false, false, 0)),
              (std::vector<std::string>{"-60", "-40", "-10", "best", "+5", "+20", "neutral"}));
    // 5 chosen: keep 2 a side.
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 5, false, false, 0)),
              (std::vector<std::string>{"-40", "-10", "best", "+20"}));
}

TEST(RecipeMatcher, NeutralTargetPutsEveryAlternativeAfterTheBest) {
    const pm::LabColor target{50, 0, 0};
    const auto ok = pm::labToOkLab(target);
    const auto at = [&](double d) { return pm::OkLabColor{ok.L + d, ok.a, ok.b}; };
    const std::vector<pm::MixedColor> mixes = {
        placed("third", at(0.03), labAtHue(10)),  placed("best", at(0.01), labAtHue(200)),
        placed("second", at(0.02), labAtHue(300)), placed("fifth", at(0.05), labAtHue(100)),
        placed("fourth", at(0.04), labAtHue(50)),
    };
    EXPECT_EQ(names(pm::findClosestMatches(target, mixes, palette(), 12, false, false, 0)),
              (std::vector<std::string>{"best", "second", "third"}));
}

TEST(RecipePick, ThresholdComesFromTheFirstArrangedEntry) {
    // The first pass arranges [lower-hue neighbour, best, higher-hue far one];
    // the threshold is 3 × the neighbour's distance + 0.01 = 0.16, which keeps
    // the neighbour and drops the far one (0.2).
    const pm::LabColor target = labAtHue(90);
    const auto ok = pm::labToOkLab(target);
    const auto at = [&](double d) { return pm::OkLabColor{ok.L + d, ok.a, ok.b}; };
    const std::vector<pm::MixedColor> mixes = {
        placed("far", at(0.2), labAtHue(120)),
        placed("neighbour", at(0.05), labAtHue(60)),
        placed("best", at(0.01), labAtHue(90)),
    };
    const auto first = pm::findClosestMatches(target, mixes, palette(), pm::kFirstPassResults, false, false, 0);
    EXPECT_EQ(names(first), (std::vector<std::string>{"neighbour", "best", "far"}));
    EXPECT_EQ(names(pm::refinementCandidates(first)), (std::vector<std::string>{"neighbour", "best"}));

    const auto pick = pm::pickRecipesOneByOne(target, mixes, palette(), false, false);
    EXPECT_EQ(names(pick.matches), (std::vector<std::string>{"neighbour", "best"}));
    EXPECT_EQ(pick.selectedIndex, 1u);
    const pm::PreparedMixes prepared(std::make_shared<const std::vector<pm::MixedColor>>(mixes), palette());
    EXPECT_EQ(pm::pickRecipes(target, prepared, false, false), pick);
    EXPECT_EQ(pm::pickRecipes(target, pm::PreparedMixes(nullptr, palette()), false, false), pm::RecipePick{});
}

// The prepared pick works the paint facts out once per palette; it must give
// exactly what the plain matcher gives when it works them out on every pick.
TEST(RecipePick, PreparedPickEqualsThePlainOne) {
    std::mt19937 random(20261215);
    const auto uniform = [&](double low, double high) {
        return low + (high - low) * (static_cast<double>(random() >> 5) / static_cast<double>(1u << 27));
    };
    std::vector<pm::PaintColor> paints = palette();
    paints.push_back(paint("119", "Duplicate code, ignored"));
    std::vector<std::string> codes;
    for (const auto& p : paints) codes.push_back(p.code);
    codes.push_back("777");  // not on the palette

    // Few distinct colours, so equal scores are everywhere.
    std::vector<pm::LabColor> colours;
    for (int i = 0; i < 120; ++i) colours.push_back({uniform(20, 95), uniform(-40, 40), uniform(-40, 50)});
    auto mixes = std::make_shared<std::vector<pm::MixedColor>>();
    for (int i = 0; i < 700; ++i) {
        pm::RecipeParts parts;
        const int count = 1 + static_cast<int>(random() % 4);
        for (int k = 0; k < count; ++k) {
            // Parts from a small set so several paints often share the largest.
            parts.emplace_back(codes[random() % codes.size()], 10 * static_cast<int>(random() % 5));
        }
        mixes->push_back(mixture("mix " + std::to_string(i), colours[random() % colours.size()], parts));
        if (i % 3 == 0) mixes->back().okLab = pm::labToOkLab(mixes->back().lab);
    }
    const pm::PreparedMixes prepared(mixes, paints);
    for (std::size_t i = 0; i < mixes->size(); ++i) {
        ASSERT_EQ(prepared.facts()[i], pm::mixtureFacts((*mixes)[i], paints)) << "mixture " << i;
    }

    std::vector<pm::LabColor> targets = {{60, 15, 20}, {75, 12, 18}, {50, -30, 30}, {50, -10, -20}, {50, 0, 0}};
    for (int i = 0; i < 20; ++i) targets.push_back({uniform(20, 95), uniform(-40, 40), uniform(-40, 50)});
    for (int i = 0; i < 10; ++i) targets.push_back(colours[random() % colours.size()]);
    for (const auto& target : targets) {
        for (const auto& [flesh, landscape] : {std::pair{false, false}, {true, false}, {false, true}}) {
            const auto label = target.toString() + " flesh " + std::to_string(flesh) + " landscape " +
                               std::to_string(landscape);
            const auto plain = pm::pickRecipesOneByOne(target, *mixes, paints, flesh, landscape);
            ASSERT_FALSE(plain.matches.empty()) << label;
            EXPECT_EQ(pm::pickRecipes(target, prepared, flesh, landscape), plain) << label;
            EXPECT_EQ(pm::firstPass(target, prepared, flesh, landscape),
                      pm::findClosestMatches(target, *mixes, paints, pm::kFirstPassResults, flesh, landscape, 0))
                << label;
        }
    }
}

TEST(RecipePick, TargetIsTheImageSideLabOfThePickedColour) {
    // The image side's white is not neutral (10° white point); the paint side's is.
    const auto white = pm::pickedColorTarget({255, 255, 255});
    EXPECT_NEAR(white.L, 100, 0.01);
    EXPECT_NEAR(white.a, 0.41, 0.01);
    EXPECT_NEAR(white.b, -0.98, 0.01);
    const auto skin = pm::pickedColorTarget(pm::RgbColor::fromHex("#C89B7B"));
    EXPECT_TRUE(pm::isSkinTone(skin)) << skin.toString();
}
