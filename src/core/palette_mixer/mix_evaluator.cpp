/*
 * Turns candidate mixtures of one palette into network predictions and scores them against a
 * target. The constructor converts the target to OkLab once and caches each paint's 8-bit sRGB.
 * forward builds one network input per mixture from those cached colours, runs them all in a
 * single batched call, and counts the evaluations. predictAgainst pairs each output with its own
 * target and records both measures; predict uses the stored target for every mixture.
 * inPaletteOrder and proportionsOfRecipe prepare Proportions for these calls.
 */
#include "palette_mixer/mix_evaluator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/errors.h"
#include "palette_mixer/conversions.h"

namespace hueloom::palette_mixer {

void inPaletteOrder(Proportions& mixture) {
    // Sorting indices rather than the pairs keeps each weight with its paint; stable_sort keeps
    // repeated indices in their given order. Example: paints {4, 1} with weights {0.7, 0.3} become
    // {1, 4} with {0.3, 0.7}.
    std::vector<std::size_t> order(mixture.paints.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return mixture.paints[a] < mixture.paints[b]; });
    Proportions sorted;
    for (const std::size_t i : order) {
        sorted.paints.push_back(mixture.paints[i]);
        sorted.weights.push_back(mixture.weights[i]);
    }
    mixture = std::move(sorted);
}

std::optional<Proportions> proportionsOfRecipe(const RecipeParts& recipe, std::span<const PaintColor> palette) {
    Proportions p;
    double total = 0;
    for (const auto& entry : recipe) {
        // Named, not a structured binding: clang 14 (the fuzz build) cannot capture those.
        const auto& code = entry.first;
        const auto part = entry.second;
        // Each recipe code maps to the first palette paint carrying that code; an unknown code
        // makes the whole recipe unusable.
        const auto it = std::find_if(palette.begin(), palette.end(), [&](const PaintColor& c) { return c.code == code; });
        if (it == palette.end()) return std::nullopt;
        p.paints.push_back(static_cast<std::size_t>(it - palette.begin()));
        // Negative parts count as zero, and the weights are later divided by their total: parts
        // {3, 1} become shares 0.75 and 0.25.
        p.weights.push_back(std::max(part, 0));
        total += p.weights.back();
    }
    // An empty recipe, or parts that are all zero, would divide by zero, so these give nothing.
    if (p.paints.empty() || total <= 0) return std::nullopt;
    for (auto& w : p.weights) w /= total;
    return p;
}

MixEvaluator::MixEvaluator(std::span<const PaintColor> palette, const PaintMixer& mixer, const LabColor& target,
                           unsigned threads)
    : palette_(palette), mixer_(mixer), target_(labToOkLab(target)), threads_(threads) {
    colors_.reserve(palette.size());
    for (const auto& paint : palette) {
        const RgbColor rgb = RgbColor::fromHex(paint.hex);
        colors_.push_back({rgb.r, rgb.g, rgb.b});
    }
}

std::vector<PaintMixer::Output> MixEvaluator::forward(std::span<const Proportions> mixtures) const {
    std::vector<PaintMixer::Input> inputs(mixtures.size());
    std::vector<PaintRgb> colors;
    for (std::size_t k = 0; k < mixtures.size(); ++k) {
        const auto& mixture = mixtures[k];
        if (mixture.paints.size() != mixture.weights.size() || mixture.paints.empty()) {
            throw InvalidArgumentError("paints", static_cast<double>(mixture.paints.size()),
                                       "a mixture needs one weight per paint and at least one paint");
        }
        colors.clear();
        // at() throws on an index beyond the palette instead of reading past the cached colours.
        for (const std::size_t p : mixture.paints) colors.push_back(colors_.at(p));
        inputs[k] = PaintMixer::buildInput(colors, mixture.weights);
    }
    std::vector<PaintMixer::Output> outputs(mixtures.size());
    // An empty list makes no network call, and the outputs are then empty.
    if (!mixtures.empty()) mixer_.forwardBatch(inputs, outputs, threads_);
    // The counter is mutable, so const predictions still count every mixture they send through the
    // network.
    evaluations_ += mixtures.size();
    return outputs;
}

std::vector<Prediction> MixEvaluator::predict(std::span<const Proportions> mixtures) const {
    const std::vector<OkLabColor> targets(mixtures.size(), target_);
    return predictAgainst(mixtures, targets);
}

std::vector<Prediction> MixEvaluator::predictAgainst(std::span<const Proportions> mixtures,
                                                     std::span<const OkLabColor> targets) const {
    if (targets.size() != mixtures.size()) {
        throw InvalidArgumentError("targets", static_cast<double>(targets.size()), "one target per mixture");
    }
    const auto outputs = forward(mixtures);
    std::vector<Prediction> predictions(mixtures.size());
    for (std::size_t k = 0; k < mixtures.size(); ++k) {
        predictions[k].okLab = outputs[k];
        predictions[k].closeness = closenessTo(outputs[k], targets[k]);
        // Besides returning the distance, distanceTo writes the 8-bit colour it measured into the
        // prediction's rgb.
        predictions[k].distance = distanceTo(outputs[k], targets[k], &predictions[k].rgb);
    }
    return predictions;
}

double MixEvaluator::closenessTo(const PaintMixer::Output& okLab, const OkLabColor& target) {
    const double dL = okLab[0] - target.L, da = okLab[1] - target.a, db = okLab[2] - target.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double MixEvaluator::distanceTo(const PaintMixer::Output& okLab, const OkLabColor& target, RgbColor* rgb) {
    // toRgb8 rounds the network's OkLab to 8-bit channels, and the colour is converted back from
    // those, so the distance includes the rounding loss.
    const PaintRgb channels = PaintMixer::toRgb8(okLab);
    const RgbColor color{channels[0], channels[1], channels[2]};
    if (rgb) *rgb = color;
    return deltaEOkLab(labToOkLab(rgbToLab(color)), target);
}

}  // namespace hueloom::palette_mixer
