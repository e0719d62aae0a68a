#pragma once
// The plan of a batched generation run: every mixture of a palette (pairs,
// then triples and quadruples) in generation order, with the network's input
// for each and the recipe it becomes once its colour is predicted. Shared by
// the generation itself and by the narrowing of an earlier run to fewer
// paints, which must agree with it to the bit.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "common/parallel.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/generation_options.h"
#include "palette_mixer/known_predictions.h"
#include "palette_mixer/mix_generation.h"
#include "palette_mixer/mix_plan.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer::batch_plan {

using namespace mix_plan;

constexpr double kChannelMax = 255.0;

inline PaintRgb paintRgb(const PaintColor& paint) {
    const RgbColor rgb = RgbColor::fromHex(paint.hex);
    return {rgb.r, rgb.g, rgb.b};
}

// Below this many mixtures a thread is not worth starting.
constexpr std::size_t kMinimumMixturesPerThread = 1024;

static_assert(kMaxGradientPaints == MixtureInputKey::kSlots, "a key holds every paint of a gradient");

// A mixture of the batched run before its prediction: which palette paints,
// the weights the mixer is given, the recipe's parts and how it is named.
struct PlannedMix {
    std::array<std::uint16_t, kMaxGradientPaints> paint{};
    std::array<double, kMaxGradientPaints> weight{};
    std::array<int, kMaxGradientPaints> percent{};
    std::uint8_t count = 0;
    bool isPair = false;
    std::uint32_t label = 0;  // the pair's category or the gradient's label
    std::uint16_t step = 0;
};

class BatchPlan {
public:
    explicit BatchPlan(std::span<const PaintColor> paints) : paints_(paints) {
        words_.reserve(paints.size());
        for (const auto& paint : paints) words_.push_back(firstWord(paint.name));
    }

    void addPairs(int steps) {
        const std::size_t n = paints_.size();
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = i + 1; j < n; ++j) {
                const auto label = addLabel(pairCategory(words_[i], words_[j]));
                for (int k = 0; k < steps; ++k) {
                    const PairStep s = pairStep(k, steps);
                    PlannedMix mix;
                    mix.count = 2;
                    mix.isPair = true;
                    mix.paint = {static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(j)};
                    mix.weight = {(kWholePercent - s.x) / kWholePercent, s.x / kWholePercent};
                    mix.percent = {s.partA, s.partB};
                    mix.label = label;
                    mix.step = static_cast<std::uint16_t>(k);
                    planned_.push_back(mix);
                }
            }
        }
    }

    void addTriples(int steps) {
        const std::size_t n = paints_.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                for (std::size_t k = j + 1; k < n; ++k) {
                    const std::array<std::string, 3> words = {words_[i], words_[j], words_[k]};
                    for (const auto& shape : kTripleShapes) {
                        addGradient({i, j, k}, 3, shape, addLabel(tripleLabel(shape, words)), steps);
                    }
                }
    }

    void addQuadruples(int steps) {
        const std::size_t n = paints_.size();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                for (std::size_t k = j + 1; k < n; ++k)
                    for (std::size_t l = k + 1; l < n; ++l) {
                        const std::array<std::string, 4> words = {words_[i], words_[j], words_[k], words_[l]};
                        for (const auto& shape : kQuadrupleShapes) {
                            addGradient({i, j, k, l}, 4, shape, addLabel(quadrupleLabel(shape, words)), steps);
                        }
                    }
    }

    // Each palette paint's OkLab as the network sees it, worked out once.
    std::vector<std::array<float, 3>> paintOkLab() const {
        std::vector<std::array<float, 3>> okLab;
        okLab.reserve(paints_.size());
        for (const auto& paint : paints_) {
            const PaintRgb rgb = paintRgb(paint);
            const auto lab = PaintMixer::srgbToOklab(rgb[0] / kChannelMax, rgb[1] / kChannelMax, rgb[2] / kChannelMax);
            okLab.push_back({static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])});
        }
        return okLab;
    }

    // The mixer's input for every planned mixture, built as `mix` builds it.
    std::vector<PaintMixer::Input> inputs(const std::vector<std::array<float, 3>>& okLab) const {
        std::vector<PaintMixer::Input> inputs(planned_.size());
        parallelFor(planned_.size(), kMinimumMixturesPerThread, [&](std::size_t begin, std::size_t end) {
            for (std::size_t p = begin; p < end; ++p) {
                const PlannedMix& mix = planned_[p];
                PaintMixer::Input& input = inputs[p];
                input.fill(0);
                double total = 0;
                for (std::size_t s = 0; s < mix.count; ++s) total += mix.weight[s];
                for (std::size_t s = 0; s < mix.count; ++s) {
                    const auto& lab = okLab[mix.paint[s]];
                    input[3 * s] = lab[0];
                    input[3 * s + 1] = lab[1];
                    input[3 * s + 2] = lab[2];
                    input[PaintMixer::kFractionOffset + s] = fraction(mix.weight[s], total);
                }
            }
        });
        return inputs;
    }

    // The fraction of slot s of mixture p as the network is given it.
    float fraction(std::size_t p, std::size_t s) const {
        const PlannedMix& mix = planned_[p];
        double total = 0;
        for (std::size_t t = 0; t < mix.count; ++t) total += mix.weight[t];
        return s < mix.count ? fraction(mix.weight[s], total) : 0.0f;
    }

    // Which palette paints fill the network's slots of mixture p.
    std::array<std::uint16_t, MixtureInputKey::kSlots> slots(std::size_t p) const {
        std::array<std::uint16_t, MixtureInputKey::kSlots> paint;
        paint.fill(MixturePredictions::kNoPaint);
        for (std::size_t s = 0; s < planned_[p].count; ++s) paint[s] = planned_[p].paint[s];
        return paint;
    }

    // The planned mixture p as a recipe with the predicted colour.
    MixedColor entry(std::size_t p, const PredictedRgb& rgb) const {
        const PlannedMix& mix = planned_[p];
        const RgbColor color{rgb[0], rgb[1], rgb[2]};
        MixedColor entry;
        entry.hex = color.toHex();
        entry.lab = rgbToLab(color);
        entry.category = labels_[mix.label];
        if (mix.isPair) {
            entry.name = pairName({0, mix.percent[0], mix.percent[1]}, words_[mix.paint[0]], words_[mix.paint[1]]);
            setPart(entry.mix, paints_[mix.paint[0]].code, mix.percent[0]);
            setPart(entry.mix, paints_[mix.paint[1]].code, mix.percent[1]);
        } else {
            entry.name = labels_[mix.label] + " " + std::to_string(mix.step + 1);
            for (std::size_t s = 0; s < mix.count; ++s) {
                if (mix.percent[s] > 0) setPart(entry.mix, paints_[mix.paint[s]].code, mix.percent[s]);
            }
        }
        return entry;
    }

    std::size_t size() const { return planned_.size(); }

    // The whole plan of `paints` with `options` (steps already checked).
    static BatchPlan of(std::span<const PaintColor> paints, const GenerationOptions& options) {
        const std::size_t n = paints.size();
        BatchPlan plan(paints);
        plan.reserve(static_cast<std::size_t>(mixtureCount(n, options)) - n);
        plan.addPairs(options.steps);
        if (options.includeTertiary && n >= kTripleSize) plan.addTriples(options.steps);
        if (options.includeQuaternary && n >= kQuadrupleSize) plan.addQuadruples(options.steps);
        return plan;
    }
    void reserve(std::size_t count) { planned_.reserve(count); }

private:
    static float fraction(double weight, double total) { return static_cast<float>(weight / total); }

    std::uint32_t addLabel(std::string label) {
        labels_.push_back(std::move(label));
        return static_cast<std::uint32_t>(labels_.size() - 1);
    }

    void addGradient(std::array<std::size_t, kMaxGradientPaints> members, std::size_t m, const GradientShape& shape,
                     std::uint32_t label, int steps) {
        for (int i = 0; i < steps; ++i) {
            const GradientStep s = gradientStep(std::span(shape.ranges.data(), m), steps, i);
            PlannedMix mix;
            mix.count = static_cast<std::uint8_t>(m);
            for (std::size_t j = 0; j < m; ++j) mix.paint[j] = static_cast<std::uint16_t>(members[j]);
            mix.weight = s.raw;
            mix.percent = s.percent;
            mix.label = label;
            mix.step = static_cast<std::uint16_t>(i);
            planned_.push_back(mix);
        }
    }

    std::span<const PaintColor> paints_;
    std::vector<std::string> words_;
    std::vector<std::string> labels_;
    std::vector<PlannedMix> planned_;
};

}  // namespace hueloom::palette_mixer::batch_plan
