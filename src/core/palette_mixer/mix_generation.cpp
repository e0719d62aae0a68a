/*
 * Generates a palette's candidate mixtures and predicts their colours with the neural mixer.
 * generatePaletteReusing does the work: it takes every planned mixture from BatchPlan and fills
 * each entry's paint slots and fractions. It takes any prediction whose exact inputs the
 * KnownPredictions table holds, and sends only the rest through one batched forward pass. It then
 * writes the base entries followed by one MixedColor per planned mixture. generatePalette is that
 * run with nothing known. mixColorsNeural and _generateGradient predict one mixture at a time, and
 * mixtureCount computes the number of entries from the paint count and options.
 */
#include "palette_mixer/mix_generation.h"

#include <algorithm>
#include <array>
#include <limits>

#include "common/errors.h"
#include "common/parallel.h"
#include "common/rounding.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/batch_plan.h"
#include "palette_mixer/mix_plan.h"

namespace hueloom::palette_mixer {

using namespace mix_plan;
using namespace batch_plan;

namespace {

// Builds the binomial coefficient term by term; after step i the running value is C(n − k + i, i),
// a whole number, so each division is exact. Example: choose(4, 2) goes 1·3/1 = 3, then 3·4/2 = 6.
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
    // A null mixer is refused here even for a single paint, unlike generatePaletteReusing, which
    // returns one paint's base entry without a mixer.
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

// Copies the first four slots' OkLab (12 values) and their four fractions starting at
// kFractionOffset, in the layout MixturePredictions::keyOf writes. A key built from fresh inputs
// therefore matches one rebuilt from stored predictions.
MixtureInputKey keyOf(const PaintMixer::Input& input) {
    static_assert(MixtureInputKey::kSlots <= PaintMixer::kSlotCount);
    MixtureInputKey key;
    for (std::size_t v = 0; v < 3 * MixtureInputKey::kSlots; ++v) key.values[v] = input[v];
    for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
        key.values[3 * MixtureInputKey::kSlots + s] = input[PaintMixer::kFractionOffset + s];
    }
    return key;
}

// The stored colour is the 8-bit rounding the entries are built from, so a reused value produces
// the same entry as a fresh prediction.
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
    // Zero paints give an empty run, and one paint gives only its base entry with no predictions,
    // so neither a mixer nor a step count is checked.
    if (n == 0) return run;
    if (n == 1) {
        run.mixes = {baseEntry(paints[0])};
        return run;
    }
    requireSteps(steps);
    requireMixer(mixer, n);
    // Entries store paint indices as 16-bit values, and 0xFFFF marks an empty slot, so the paint
    // count must stay below it.
    if (n >= MixturePredictions::kNoPaint || steps > std::numeric_limits<std::uint16_t>::max()) {
        throw InvalidArgumentError("paints", static_cast<double>(n), "too many paints or steps for one generation");
    }

    const BatchPlan plan = BatchPlan::of(paints, options);

    // The paints' OkLab is computed once and the inputs are built from this same list, so the
    // stored paintOkLab and the lookup keys agree bit for bit.
    run.predictions.paintOkLab = plan.paintOkLab();
    const auto inputs = plan.inputs(run.predictions.paintOkLab);
    auto& entries = run.predictions.entries;
    entries.resize(inputs.size());

    // The mixtures nobody has predicted yet, found in parallel and gathered
    // in plan order.
    std::vector<std::uint8_t> unknown(inputs.size(), 1);
    // Each worker writes only its own range of entries and flags, so no locking is needed. The
    // flags are bytes rather than vector<bool>, whose packed bits would be shared between
    // neighbouring writers.
    parallelFor(inputs.size(), kMinimumMixturesPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t p = begin; p < end; ++p) {
            auto& entry = entries[p];
            entry.paint = plan.slots(p);
            for (std::size_t s = 0; s < MixtureInputKey::kSlots; ++s) {
                entry.fraction[s] = inputs[p][PaintMixer::kFractionOffset + s];
            }
            // Without a table every entry stays unknown, and every input goes to the network.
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
        // When nothing was found, the original inputs are sent as they stand instead of being
        // copied.
        if (toPredict.size() != inputs.size()) {
            newInputs.resize(toPredict.size());
            for (std::size_t q = 0; q < toPredict.size(); ++q) newInputs[q] = inputs[toPredict[q]];
        }
        const std::span<const PaintMixer::Input> batch = newInputs.empty() ? std::span(inputs) : std::span(newInputs);
        std::vector<PaintMixer::Output> outputs(batch.size());
        mixer->forwardBatch(batch, outputs);
        // Output q belongs to planned mixture toPredict[q]: with mixtures 1 and 4 unknown,
        // outputs[0] fills entry 1 and outputs[1] fills entry 4.
        for (std::size_t q = 0; q < toPredict.size(); ++q) entries[toPredict[q]].rgb = predictedRgb(outputs[q]);
    }

    auto& result = run.mixes;
    // Base entries take the first n places and the planned mixtures follow in plan order; mixture
    // p sits at n + p and is built from entries[p], the same position it has in the predictions.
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
    // Negative step counts count as zero.
    const auto s = static_cast<std::uint64_t>(std::max(options.steps, 0));
    // Example with pairs only: 3 paints and 5 steps give 3 + C(3, 2)·5 = 3 + 15 = 18 entries.
    std::uint64_t count = n + choose(n, 2) * s;
    if (options.includeTertiary) count += choose(n, kTripleSize) * std::size(kTripleShapes) * s;
    if (options.includeQuaternary) count += choose(n, kQuadrupleSize) * std::size(kQuadrupleShapes) * s;
    return count;
}

}  // namespace hueloom::palette_mixer
