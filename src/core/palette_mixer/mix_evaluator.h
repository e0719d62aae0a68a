#pragma once
// Predicts many candidate mixtures of one palette against one target colour at
// once, through the mixer's batched path, and measures them two ways:
//   * `closeness`: the network's own OkLab straight to the target's OkLab, a
//     smooth measure the proportion search can follow;
//   * `distance`: the mixture as a recipe is measured everywhere else (the
//     predicted colour rounded to 8-bit sRGB, L*a*b*, OkLab), so a tuned
//     recipe compares with a generated one on equal terms.
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

// Some of a palette's paints (indices into it) and their shares, which sum to 1.
struct Proportions {
    std::vector<std::size_t> paints;
    std::vector<double> weights;

    bool operator==(const Proportions&) const = default;
};

// Orders the paints (and their shares) as the palette lists them, the order
// generated mixtures are predicted and written in. The mixer weighs its input
// slots differently, so one order must be kept from prediction to recipe.
void inPaletteOrder(Proportions& mixture);

// One predicted mixture: the network's OkLab and both measures.
struct Prediction {
    PaintMixer::Output okLab{};
    double closeness = 0;
    double distance = 0;
    RgbColor rgb;  // the 8-bit colour `distance` was measured on
};

class MixEvaluator {
public:
    // `palette` and `mixer` must outlive the evaluator. FormatError for a
    // paint whose hex is not "#RRGGBB". `threads` as in PaintMixer::forwardBatch.
    MixEvaluator(std::span<const PaintColor> palette, const PaintMixer& mixer, const LabColor& target,
                 unsigned threads = 0);

    // Every mixture's prediction, in order, from one batched call. The inputs
    // are built as PaintMixer::mix builds them, so `distance` is what a
    // generated mixture of the same weights would be measured at.
    std::vector<Prediction> predict(std::span<const Proportions> mixtures) const;

    const OkLabColor& targetOkLab() const { return target_; }
    std::span<const PaintColor> palette() const { return palette_; }
    std::size_t evaluations() const { return evaluations_; }

    // The measures of a network output against this target.
    double closenessOf(const PaintMixer::Output& okLab) const;
    double distanceOf(const PaintMixer::Output& okLab, RgbColor* rgb = nullptr) const;

private:
    std::span<const PaintColor> palette_;
    std::vector<PaintRgb> colors_;
    const PaintMixer& mixer_;
    OkLabColor target_;
    unsigned threads_;
    mutable std::size_t evaluations_ = 0;
};

}  // namespace hueloom::palette_mixer
