#pragma once
// The paint engine as the service uses it: the shipped neural mixer (read
// once), the catalogue with the brand's pigment facts, and the generated
// mixtures of the palettes asked about, kept for the next question. Safe to
// use from every worker at once.
#include <memory>
#include <mutex>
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

    // Every catalogue paint not in `paints`, mixed with each of them along
    // the application's pair gradient (13 steps): what the palette gains by
    // adding one paint, made once per palette since it does not depend on
    // the colour asked about.
    struct Addition {
        std::size_t candidate;  // index into the catalogue
        std::size_t partner;    // index into `paints`
        int candidatePart;
        int partnerPart;
        palette_mixer::RgbColor rgb;
        palette_mixer::OkLabColor okLab;
    };
    std::shared_ptr<const std::vector<Addition>> additionMixes(const std::vector<PaintColor>& paints);

    // The predicted colour of the paints in the given parts.
    palette_mixer::MixedColor mixOf(const std::vector<PaintColor>& paints, const std::vector<double>& parts);

    static palette_mixer::GenerationOptions generationOptions() { return {}; }

private:
    std::once_flag mixerLoaded_;
    palette_mixer::PaintMixer mixer_;
    std::shared_ptr<const std::vector<color_science::Pigment>> pigments_;

    SharedLruCache<palette_mixer::PreparedMixes> paletteCache_{kCachedPalettes};
    SharedLruCache<std::vector<Addition>> additionCache_{kCachedPalettes};
};

}  // namespace hueloom::service
