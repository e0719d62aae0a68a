#pragma once
// A palette's generated mixtures together with the facts the matcher needs
// about each of them (OkLab, chroma, earth and landscape counts, dominant
// paint kind ...). Those depend only on the palette, so they are worked out
// once per generation or cache load, and a pick only measures distances.
#include <memory>
#include <span>
#include <vector>

#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/recipe_rules.h"

namespace hueloom::palette_mixer {

class PreparedMixes {
public:
    // `paints` resolves the recipes' codes, as in findClosestMatches. Cost: a
    // few table look-ups per mixture, plus an OkLab conversion for each
    // mixture whose OkLab cache is not yet set.
    PreparedMixes(std::shared_ptr<const std::vector<MixedColor>> mixes, std::vector<PaintColor> paints);

    const std::vector<MixedColor>& mixes() const { return *mixes_; }
    const std::vector<PaintColor>& paints() const { return paints_; }
    // One entry per mixture, equal to mixtureFacts(mixes()[i], paints()).
    const std::vector<MixtureFacts>& facts() const { return facts_; }
    std::size_t size() const { return mixes_->size(); }

private:
    std::shared_ptr<const std::vector<MixedColor>> mixes_;
    std::vector<PaintColor> paints_;
    std::vector<MixtureFacts> facts_;
};

}  // namespace hueloom::palette_mixer
