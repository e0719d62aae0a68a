#pragma once
// The recipe rules of a palette's candidate mixtures, shared by the batched
// generation (mix_generation.cpp) and its one-by-one reference: the pairs'
// shares, the proportion gradients of triples and quadruples, and how each
// mixture is named, grouped and written as parts.
#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer::mix_plan {

inline constexpr int kWholePercent = 100;
inline constexpr std::size_t kMaxGradientPaints = 4;
inline constexpr std::size_t kTripleSize = 3;
inline constexpr std::size_t kQuadrupleSize = 4;

// The proportion gradients of triples and quadruples, in generation order.
// `lead` names the paint a gradient is labelled after; −1 for the even ones.
struct GradientShape {
    int lead;
    std::array<ShareRange, kMaxGradientPaints> ranges;
};
inline constexpr std::array<GradientShape, 4> kTripleShapes = {{
    {0, {{{80, 20}, {15, 45}, {5, 35}}}},
    {1, {{{15, 40}, {80, 20}, {5, 40}}}},
    {2, {{{10, 35}, {10, 35}, {80, 30}}}},
    {-1, {{{50, 20}, {30, 45}, {20, 35}}}},
}};
inline constexpr std::array<GradientShape, 5> kQuadrupleShapes = {{
    {0, {{{70, 25}, {15, 30}, {10, 25}, {5, 20}}}},
    {1, {{{15, 25}, {70, 25}, {10, 30}, {5, 20}}}},
    {2, {{{10, 25}, {15, 25}, {70, 30}, {5, 20}}}},
    {3, {{{10, 25}, {10, 25}, {10, 25}, {70, 25}}}},
    {-1, {{{40, 20}, {30, 25}, {20, 30}, {10, 25}}}},
}};

// The first word of a paint's name, which labels its mixtures.
std::string firstWord(const std::string& name);

// Sets a part, keeping the position of a code already present (a palette
// that lists one paint twice gives one entry, as a map would).
void setPart(RecipeParts& mix, const std::string& code, int percent);

std::string tripleLabel(const GradientShape& shape, const std::array<std::string, 3>& words);
std::string quadrupleLabel(const GradientShape& shape, const std::array<std::string, 4>& words);

// One pair mixture: B's share x in percent and the two rounded parts.
struct PairStep {
    double x;
    int partA;
    int partB;
};

// Step k of `steps` along a pair: B's share runs from 1 % to 99 %.
PairStep pairStep(int k, int steps);
std::string pairName(const PairStep& step, const std::string& wordA, const std::string& wordB);
std::string pairCategory(const std::string& wordA, const std::string& wordB);

// One gradient mixture: the unrounded shares the mixer is given and the
// integer percents the recipe shows.
struct GradientStep {
    std::array<double, kMaxGradientPaints> raw{};
    std::array<int, kMaxGradientPaints> percent{};
};

// Step i of `steps` along a gradient of one range per paint.
GradientStep gradientStep(std::span<const ShareRange> ranges, int steps, int i);
RecipeParts gradientParts(std::span<const PaintColor> paints, const GradientStep& step);

// InvalidArgumentError for fewer than 2 steps, and for two or more paints without a mixer.
void requireSteps(int steps);
void requireMixer(const PaintMixer* mixer, std::size_t paintCount);

// A paint alone: its own colour, 100 % of itself, category "Base".
MixedColor baseEntry(const PaintColor& paint);

}  // namespace hueloom::palette_mixer::mix_plan
