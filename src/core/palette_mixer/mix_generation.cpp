#include "palette_mixer/mix_generation.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/errors.h"
#include "common/parallel.h"
#include "common/rounding.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/mix_plan.h"

namespace hueloom::palette_mixer {

using namespace mix_plan;

namespace {

constexpr double kChannelMax = 255.0;

PaintRgb paintRgb(const PaintColor& paint) {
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
                    input[PaintMixer::kFractionOffset + s] = static_cast<float>(mix.weight[s] / total);
                }
            }
        });
        return inputs;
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
    void reserve(std::size_t count) { planned_.reserve(count); }

private:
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

std::uint64_t choose(std::uint64_t n, std::uint64_t k) {
    if (k > n) return 0;
    std::uint64_t result = 1;
    for (std::uint64_t i = 1; i <= k; ++i) result = result * (n - k + i) / i;
    return result;
}

}  // namespace

MixedColor mixColorsNeural(std::span<const PaintColor> paints, std::span<const double> weights,
                           const PaintMixer& mixer) {
    std::vector<PaintRgb> colors;
    colors.reserve(paints.size());
    for (const auto& paint : paints) colors.push_back(paintRgb(paint));
    const PaintRgb rgb = mixer.mix(colors, weights);
    const RgbColor color{rgb[0], rgb[1], rgb[2]};
    MixedColor result;
    result.hex = color.toHex();
    result.lab = rgbToLab(color);
    return result;
}

std::vector<MixedColor> _generateGradient(std::span<const PaintColor> paints, std::span<const ShareRange> ranges,
                                          int steps, const std::string& label, const PaintMixer* mixer) {
    requireSteps(steps);
    if (mixer == nullptr) throw InvalidArgumentError("mixer", 0, "a gradient needs a loaded paint mixer");
    if (ranges.size() != paints.size() || paints.size() > kMaxGradientPaints || paints.empty()) {
        throw InvalidArgumentError("ranges", static_cast<double>(ranges.size()),
                                   "needs one range per paint, for one to four paints");
    }
    std::vector<MixedColor> gradient;
    gradient.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        const GradientStep step = gradientStep(ranges, steps, i);
        // The mixer gets the unrounded shares, not the percents shown.
        MixedColor entry = mixColorsNeural(paints, std::span(step.raw.data(), paints.size()), *mixer);
        entry.mix = gradientParts(paints, step);
        entry.name = label + " " + std::to_string(i + 1);
        entry.category = label;
        gradient.push_back(std::move(entry));
    }
    return gradient;
}

std::vector<MixedColor> generatePalette(std::span<const PaintColor> paints, const GenerationOptions& options,
                                        const PaintMixer* mixer) {
    return generatePaletteReusing(paints, options, mixer, nullptr).mixes;
}

namespace {

MixtureInputKey keyOf(const PaintMixer::Input& input) {
    static_assert(MixtureInputKey::kSlots <= PaintMixer::kSlotCount);
    MixtureInputKey key;
    for (std::size_t v = 0; v < 3 * MixtureInputKey::kSlots; ++v) key.values[v] = input[v];
    for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
        key.values[3 * MixtureInputKey::kSlots + s] = input[PaintMixer::kFractionOffset + s];
    }
    return key;
}

PredictedRgb predictedRgb(const PaintMixer::Output& output) {
    const PaintRgb rgb = PaintMixer::toRgb8(output);
    return {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), static_cast<std::uint8_t>(rgb[2])};
}

}  // namespace

GenerationRun generatePaletteReusing(std::span<const PaintColor> paints, const GenerationOptions& options,
                                     const PaintMixer* mixer, const KnownPredictions* known) {
    const int steps = options.steps;
    const std::size_t n = paints.size();
    GenerationRun run;
    if (n == 0) return run;
    if (n == 1) {
        run.mixes = {baseEntry(paints[0])};
        return run;
    }
    requireSteps(steps);
    requireMixer(mixer, n);
    if (n >= MixturePredictions::kNoPaint || steps > std::numeric_limits<std::uint16_t>::max()) {
        throw InvalidArgumentError("paints", static_cast<double>(n), "too many paints or steps for one generation");
    }

    BatchPlan plan(paints);
    plan.reserve(mixtureCount(n, options) - n);
    plan.addPairs(steps);
    if (options.includeTertiary && n >= kTripleSize) plan.addTriples(steps);
    if (options.includeQuaternary && n >= kQuadrupleSize) plan.addQuadruples(steps);

    run.predictions.paintOkLab = plan.paintOkLab();
    const auto inputs = plan.inputs(run.predictions.paintOkLab);
    auto& entries = run.predictions.entries;
    entries.resize(inputs.size());

    // The mixtures nobody has predicted yet, found in parallel and gathered
    // in plan order.
    std::vector<std::uint8_t> unknown(inputs.size(), 1);
    parallelFor(inputs.size(), kMinimumMixturesPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) {
            auto& entry = entries[p];
            entry.paint = plan.slots(p);
            for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
                entry.fraction[s] = inputs[p][PaintMixer::kFractionOffset + s];
            }
            if (!known) continue;
            if (const auto rgb = known->find(keyOf(inputs[p]))) {
                entry.rgb = *rgb;
                unknown[p] = 0;
            }
        }
    });
    std::vector<std::size_t> toPredict;
    for (std::size_t p = 0; p < inputs.size(); ++p) {
        if (unknown[p]) toPredict.push_back(p);
    }
    run.predictedCount = toPredict.size();
    if (!toPredict.empty()) {
        std::vector<PaintMixer::Input> newInputs;
        if (toPredict.size() != inputs.size()) {
            newInputs.resize(toPredict.size());
            for (std::size_t q = 0; q < toPredict.size(); ++q) newInputs[q] = inputs[toPredict[q]];
        }
        const std::span<const PaintMixer::Input> batch = newInputs.empty() ? std::span(inputs) : std::span(newInputs);
        std::vector<PaintMixer::Output> outputs(batch.size());
        mixer->forwardBatch(batch, outputs);
        for (std::size_t q = 0; q < toPredict.size(); ++q) entries[toPredict[q]].rgb = predictedRgb(outputs[q]);
    }

    auto& result = run.mixes;
    result.resize(n + plan.size());
    for (std::size_t i = 0; i < n; ++i) result[i] = baseEntry(paints[i]);
    parallelFor(plan.size(), kMinimumMixturesPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) result[n + p] = plan.entry(p, entries[p].rgb);
    });
    return run;
}

std::uint64_t mixtureCount(std::size_t paintCount, const GenerationOptions& options) {
    const std::uint64_t n = paintCount;
    if (n <= 1) return n;
    const auto s = static_cast<std::uint64_t>(std::max(options.steps, 0));
    std::uint64_t count = n + choose(n, 2) * s;
    if (options.includeTertiary) count += choose(n, kTripleSize) * std::size(kTripleShapes) * s;
    if (options.includeQuaternary) count += choose(n, kQuadrupleSize) * std::size(kQuadrupleShapes) * s;
    return count;
}

}  // namespace hueloom::palette_mixer
