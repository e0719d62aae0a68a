#include "palette_mixer/mix_evaluator.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "common/errors.h"
#include "palette_mixer/conversions.h"

namespace hueloom::palette_mixer {

void inPaletteOrder(Proportions& mixture) {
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

MixEvaluator::MixEvaluator(std::span<const PaintColor> palette, const PaintMixer& mixer, const LabColor& target,
                           unsigned threads)
    : palette_(palette), mixer_(mixer), target_(labToOkLab(target)), threads_(threads) {
    colors_.reserve(palette.size());
    for (const auto& paint : palette) {
        const RgbColor rgb = RgbColor::fromHex(paint.hex);
        colors_.push_back({rgb.r, rgb.g, rgb.b});
    }
}

std::vector<Prediction> MixEvaluator::predict(std::span<const Proportions> mixtures) const {
    std::vector<PaintMixer::Input> inputs(mixtures.size());
    std::vector<PaintRgb> colors;
    for (std::size_t k = 0; k < mixtures.size(); ++k) {
        const auto& mixture = mixtures[k];
        if (mixture.paints.size() != mixture.weights.size() || mixture.paints.empty()) {
            throw InvalidArgumentError("paints", static_cast<double>(mixture.paints.size()),
                                       "a mixture needs one weight per paint and at least one paint");
        }
        colors.clear();
        for (const std::size_t p : mixture.paints) colors.push_back(colors_.at(p));
        inputs[k] = PaintMixer::buildInput(colors, mixture.weights);
    }
    std::vector<PaintMixer::Output> outputs(mixtures.size());
    if (!mixtures.empty()) mixer_.forwardBatch(inputs, outputs, threads_);
    evaluations_ += mixtures.size();

    std::vector<Prediction> predictions(mixtures.size());
    for (std::size_t k = 0; k < mixtures.size(); ++k) {
        predictions[k].okLab = outputs[k];
        predictions[k].closeness = closenessOf(outputs[k]);
        predictions[k].distance = distanceOf(outputs[k], &predictions[k].rgb);
    }
    return predictions;
}

double MixEvaluator::closenessOf(const PaintMixer::Output& okLab) const {
    const double dL = okLab[0] - target_.L, da = okLab[1] - target_.a, db = okLab[2] - target_.b;
    return std::sqrt(dL * dL + da * da + db * db);
}

double MixEvaluator::distanceOf(const PaintMixer::Output& okLab, RgbColor* rgb) const {
    const PaintRgb channels = PaintMixer::toRgb8(okLab);
    const RgbColor color{channels[0], channels[1], channels[2]};
    if (rgb) *rgb = color;
    return deltaEOkLab(labToOkLab(rgbToLab(color)), target_);
}

}  // namespace hueloom::palette_mixer
