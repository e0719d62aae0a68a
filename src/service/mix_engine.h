#pragma once
// The paint engine as the service uses it: the shipped neural mixer, the
// catalogue with the brand's pigment facts, and the generated
// mixtures of the palettes asked about, kept for the next question. Safe to
// use from every worker at once.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "color_science/pigment.h"
#include "palette_mixer/generation_options.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/prepared_mixes.h"
#include "shared_lru_cache.h"

namespace hueloom::service {

using palette_mixer::PaintColor;

class MixEngine {
public:
    // The application's palettes hold at most 15 paints; the cost of a
    // generation grows with the fourth power of the count, so no request may
    // ask for more.
    static constexpr std::size_t kMaxPalettePaints = 15;

    // Each palette's mixtures (about 110,000 for 15 paints with triples and
    // quadruples, some 25 MB) stay for this many palettes.
    static constexpr std::size_t kCachedPalettes = 8;

    MixEngine();

    const palette_mixer::PaintMixer& mixer();
    const std::vector<PaintColor>& catalog() const;

    // Catalogue paints by name (case-insensitive) or code, in the order
    // given; unknown ones are skipped, duplicates kept once.
    std::vector<PaintColor> paintsByName(const std::vector<std::string>& names) const;
    std::vector<PaintColor> paintsByCode(const std::vector<std::string>& codes) const;
    const PaintColor* paintByName(std::string_view name) const;

    // The brand's facts for a paint (opacity, tinting strength), if known.
    const color_science::Pigment* pigmentFacts(const std::string& paintName) const;

    // The candidate mixtures of `paints` as the application generates them
    // by default (13 steps, triples and quadruples), prepared for matching.
    // Concurrent requests for one palette share a single generation.
    std::shared_ptr<const palette_mixer::PreparedMixes> paletteMixes(const std::vector<PaintColor>& paints);

    // The predicted colour of the paints in the given parts.
    palette_mixer::MixedColor mixOf(const std::vector<PaintColor>& paints, const std::vector<double>& parts);

    static palette_mixer::GenerationOptions generationOptions() { return {}; }

private:
    std::shared_ptr<const std::vector<color_science::Pigment>> pigments_;

    SharedLruCache<palette_mixer::PreparedMixes> paletteCache_{kCachedPalettes};
};

}  // namespace hueloom::service
