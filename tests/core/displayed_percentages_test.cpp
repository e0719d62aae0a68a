/*
 * Checks how stored integer mix parts become displayed percentages that sum to exactly 100.
 * apportionPercentages takes each part's share of the total and floors it. It then hands the
 * missing points to the largest remainders, with earlier parts winning ties. displayedPercentages
 * does the same for code and part pairs. The last test runs this over every mixture that
 * generatePalette produces with a randomly weighted mixer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "common/errors.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/displayed_percentages.h"
#include "palette_mixer/mix_generation.h"
#include "support/random_mixer_weights.h"

namespace pm = hueloom::palette_mixer;

namespace {

int sum(const std::vector<int>& values) { return std::accumulate(values.begin(), values.end(), 0); }

// Lab is computed from the hex, and tinting and category are the same for every paint.
pm::PaintColor paint(const std::string& code, const std::string& name, const std::string& hex) {
    pm::PaintColor p;
    p.code = code;
    p.name = name;
    p.hex = hex;
    p.lab = pm::rgbToLab(pm::RgbColor::fromHex(hex));
    p.tinting = "moderate";
    p.category = "other";
    return p;
}

}  // namespace

TEST(DisplayedPercentages, ApportionsByLargestRemainder) {
    const struct {
        const char* what;
        std::vector<int> parts;
        std::vector<int> shown;
    } cases[] = {
        // 25.74 + 74.26: both floors, the missing point to the larger remainder.
        {"the 101 pair", {26, 75}, {26, 74}},
        {"the 101 pair reversed", {75, 26}, {74, 26}},
        // 99: 26.26 + 73.74; the point goes to the second.
        {"a 99 pair", {26, 73}, {26, 74}},
        {"already 100", {40, 35, 25}, {40, 35, 25}},
        {"already 100 with a zero", {0, 100}, {0, 100}},
        {"a single paint", {100}, {100}},
        {"a single paint stored as 101", {101}, {100}},
        // Equal remainders: the earlier part gets the point.
        {"three equal parts", {1, 1, 1}, {34, 33, 33}},
        {"four equal parts", {25, 25, 25, 26}, {25, 25, 25, 25}},
        {"a zero part stays zero", {0, 51, 51}, {0, 50, 50}},
        {"all zero", {0, 0}, {0, 0}},
        {"nothing", {}, {}},
        {"three points to hand out", {33, 33, 33, 2}, {33, 33, 32, 2}},
    };
    // Worked case {33, 33, 33, 2}: the total is 101, so the shares are 32.67 three times and 1.98.
    // Flooring gives 32, 32, 32, 1, which sum to 97. The three missing points go to the 1.98 first
    // and then to the first two of the tied .67 remainders, giving 33, 33, 32, 2.
    for (const auto& c : cases) {
        EXPECT_EQ(pm::apportionPercentages(c.parts), c.shown) << c.what;
    }
}

TEST(DisplayedPercentages, NegativePartIsRefused) {
    const std::vector<int> parts = {50, -1, 51};
    // A negative part throws InvalidArgumentError instead of being apportioned.
    EXPECT_THROW(pm::apportionPercentages(parts), hueloom::InvalidArgumentError);
}

TEST(DisplayedPercentages, KeepsTheCodesAndTheirOrder) {
    const pm::RecipeParts mix = {{"101", 26}, {"125", 75}};
    const pm::RecipeParts expected = {{"101", 26}, {"125", 74}};
    // Only the numbers change: the total of 101 is cut back to 100, and the codes keep their
    // order.
    EXPECT_EQ(pm::displayedPercentages(mix), expected);
}

// Every mixture a palette generates, for every gradient length the settings
// allow, reads as exactly 100 %, and no part moves by more than the rounding
// it corrects.
TEST(DisplayedPercentages, EveryGeneratedMixtureReadsAsOneHundred) {
    const std::vector<pm::PaintColor> paints = {
        paint("101", "Titanium White No.1 (Safflower Oil)", "#F4F2EA"), paint("125", "Burnt Sienna", "#8A3F22"),
        paint("113", "Ultramarine Blue", "#283C8C"), paint("119", "Yellow Ochre", "#C8962E")};
    pm::PaintMixer mixer;
    // The mixer gets random weights from the test support, so the check covers generatePalette's
    // proportions rather than a trained model.
    mixer.loadFromBytes(hueloom::test::toBytes(hueloom::test::randomMixerFloats(3)));
    int storedOffHundred = 0;
    // Covers every gradient length from 3 to 13, with tertiary and quaternary mixtures included.
    for (int steps = 3; steps <= 13; ++steps) {
        for (const pm::MixedColor& mix : pm::generatePalette(paints, {.includeTertiary = true, .includeQuaternary = true, .steps = steps}, &mixer)) {
            std::vector<int> stored;
            for (const auto& part : mix.mix) stored.push_back(part.second);
            const std::vector<int> shown = pm::apportionPercentages(stored);
            ASSERT_EQ(sum(shown), 100) << mix.name << " with " << steps << " steps";
            const int storedTotal = sum(stored);
            if (storedTotal != 100) ++storedOffHundred;
            for (std::size_t i = 0; i < stored.size(); ++i) {
                // A part may move by at most the stored total's distance from 100, plus one. For a
                // stored total of 99 or 101, that allows a move of up to 2.
                EXPECT_LE(std::abs(shown[i] - stored[i]), std::abs(storedTotal - 100) + 1) << mix.name;
                // A part is zero when shown exactly when it is zero when stored.
                EXPECT_EQ(shown[i] == 0, stored[i] == 0) << mix.name;
            }
        }
    }
    // The generated pairs do include independently rounded sums of 99 or 101.
    EXPECT_GT(storedOffHundred, 0);
}
