#include "paint_additions.h"

#include <algorithm>
#include <limits>

#include "color_words.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/mix_plan.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

constexpr int kPairSteps = pm::GenerationOptions::kDefaultSteps;

pm::PaintRgb rgbOf(const PaintColor& paint) {
    const auto rgb = pm::RgbColor::fromHex(paint.hex);
    return {rgb.r, rgb.g, rgb.b};
}

struct Planned {
    std::size_t candidate;
    const PaintColor* partner;  // null: the candidate alone
    int candidatePart;
    int partnerPart;
};

}  // namespace

std::vector<PaintAddition> rankPaintAdditions(MixEngine& engine, const std::vector<PaintColor>& palette,
                                              const pm::OkLabColor& target, std::size_t count) {
    std::vector<const PaintColor*> candidates;
    for (const auto& paint : engine.catalog()) {
        const bool inPalette = std::any_of(palette.begin(), palette.end(),
                                           [&](const PaintColor& own) { return own.code == paint.code; });
        if (!inPalette) candidates.push_back(&paint);
    }
    std::vector<PaintAddition> ranked;
    ranked.reserve(candidates.size());
    for (const auto* candidate : candidates) {
        pm::MixedColor alone;
        alone.hex = candidate->hex;
        alone.lab = candidate->lab;
        alone.name = candidate->name;
        alone.mix = {{candidate->code, 100}};
        ranked.push_back({*candidate, pm::deltaEOkLab(okLabOfLab(candidate->lab), target), alone});
    }

    std::vector<pm::MixRequest> requests;
    std::vector<Planned> planned;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        for (const auto& partner : palette) {
            for (int k = 0; k < kPairSteps; ++k) {
                const auto step = pm::mix_plan::pairStep(k, kPairSteps);
                requests.push_back({{rgbOf(*candidates[c]), rgbOf(partner)}, {100.0 - step.x, step.x}});
                planned.push_back({c, &partner, step.partA, step.partB});
            }
        }
    }
    const auto predicted = engine.mixer().mixBatch(requests);
    for (std::size_t i = 0; i < predicted.size(); ++i) {
        const pm::RgbColor rgb{predicted[i][0], predicted[i][1], predicted[i][2]};
        const auto lab = pm::rgbToLab(rgb);
        const double distance = pm::deltaEOkLab(okLabOfLab(lab), target);
        auto& best = ranked[planned[i].candidate];
        if (distance < best.distance) {
            best.distance = distance;
            best.bestMix.hex = rgb.toHex();
            best.bestMix.lab = lab;
            best.bestMix.name.clear();
            best.bestMix.mix = {{best.paint.code, planned[i].candidatePart},
                                {planned[i].partner->code, planned[i].partnerPart}};
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const PaintAddition& x, const PaintAddition& y) { return x.distance < y.distance; });
    if (ranked.size() > count) ranked.resize(count);
    return ranked;
}

}  // namespace hueloom::service
