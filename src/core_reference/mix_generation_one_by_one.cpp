/*
 * Builds a palette's candidate mixtures with one mixColorsNeural call per mixture. The result
 * starts with one base entry per paint. Next come every pair i<j at each of the steps ratios, and
 * then, when enabled and there are enough paints, every triple and quadruple as gradients over the
 * fixed shapes. The entries follow the order of these loops exactly, which a comparison entry for
 * entry relies on.
 */
#include "core_reference/mix_generation_one_by_one.h"

#include <array>
#include <string>

#include "palette_mixer/mix_plan.h"

namespace hueloom::palette_mixer {

using namespace mix_plan;

std::vector<MixedColor> generatePaletteOneByOne(std::span<const PaintColor> paints, const GenerationOptions& options,
                                                const PaintMixer* mixer) {
    const int steps = options.steps;
    const std::size_t n = paints.size();
    std::vector<MixedColor> result;
    if (n == 0) return result;
    for (const auto& paint : paints) result.push_back(baseEntry(paint));
    // With one paint there is nothing to mix, so steps and mixer are checked only from two paints
    // on.
    if (n == 1) return result;
    requireSteps(steps);
    requireMixer(mixer, n);

    // With 4 paints and 5 steps this adds 6 pairs × 5 = 30 entries.
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            const PaintColor pair[] = {paints[i], paints[j]};
            const std::string wordA = firstWord(paints[i].name), wordB = firstWord(paints[j].name);
            for (int k = 0; k < steps; ++k) {
                const PairStep step = pairStep(k, steps);
                // The two weights always sum to 1: if step.x is a quarter of kWholePercent, paint
                // i gets 0.75 and paint j 0.25.
                const double weights[] = {(kWholePercent - step.x) / kWholePercent, step.x / kWholePercent};
                MixedColor entry = mixColorsNeural(pair, weights, *mixer);
                entry.name = pairName(step, wordA, wordB);
                entry.category = pairCategory(wordA, wordB);
                setPart(entry.mix, paints[i].code, step.partA);
                setPart(entry.mix, paints[j].code, step.partB);
                result.push_back(std::move(entry));
            }
        }
    }
    auto appendGradients = [&](std::span<const PaintColor> members, const auto& shapes, auto labelOf) {
        for (const auto& shape : shapes) {
            // Each shape contributes its first members.size() ranges, one per member.
            const auto gradient = _generateGradient(members, std::span(shape.ranges.data(), members.size()), steps,
                                                    labelOf(shape), mixer);
            result.insert(result.end(), gradient.begin(), gradient.end());
        }
    };
    // Triples are taken in index order i<j<k, each exactly once.
    if (options.includeTertiary && n >= kTripleSize) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                for (std::size_t k = j + 1; k < n; ++k) {
                    const PaintColor members[] = {paints[i], paints[j], paints[k]};
                    const std::array<std::string, 3> words = {firstWord(paints[i].name), firstWord(paints[j].name),
                                                              firstWord(paints[k].name)};
                    appendGradients(members, kTripleShapes, [&](const GradientShape& s) { return tripleLabel(s, words); });
                }
    }
    if (options.includeQuaternary && n >= kQuadrupleSize) {
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j)
                for (std::size_t k = j + 1; k < n; ++k)
                    for (std::size_t l = k + 1; l < n; ++l) {
                        const PaintColor members[] = {paints[i], paints[j], paints[k], paints[l]};
                        const std::array<std::string, 4> words = {firstWord(paints[i].name), firstWord(paints[j].name),
                                                                  firstWord(paints[k].name), firstWord(paints[l].name)};
                        appendGradients(members, kQuadrupleShapes,
                                        [&](const GradientShape& s) { return quadrupleLabel(s, words); });
                    }
    }
    return result;
}

}  // namespace hueloom::palette_mixer
