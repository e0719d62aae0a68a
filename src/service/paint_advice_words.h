#pragma once
// The engine's advice in words: a paint's character, a recipe as a painter
// writes it, and the paint to add (the core's `advise`: the catalogue paints
// that, added to the palette, bring the colour's fine-tuned recipe closest).
#include <optional>
#include <string>
#include <vector>

#include "mix_engine.h"
#include "palette_mixer/paint_advice.h"

namespace hueloom::service {

// Opacity and tinting strength from the maker's data, earth or landscape
// pigment from the name: "transparent, high tinting strength and an earth pigment".
std::string characterOf(const PaintColor& paint, const MixEngine& engine);

// "Titanium White 60%, Yellow Ochre 40%" for parts keyed by code; codes the
// paints do not know are written as they are.
std::string partsText(const palette_mixer::RecipeParts& parts, const std::vector<PaintColor>& paints);

// The palette and one more paint, for naming the paints of an advised recipe.
std::vector<PaintColor> withPaint(std::vector<PaintColor> palette, const PaintColor& paint);

// The core's advice for a colour (L*a*b* as a pick reads it).
palette_mixer::PaintAdvice adviceFor(MixEngine& engine, const std::vector<PaintColor>& palette,
                                     const palette_mixer::LabColor& target, std::size_t count);

// "Viridian (PG18), transparent, ... With it the palette reaches this colour
// at ΔE 0.006 instead of 0.041 (Viridian 30%, ...)." for the first
// suggestion that gains at least `minimumGain`; nothing otherwise.
std::optional<std::string> paintToAddSentence(const palette_mixer::PaintAdvice& advice,
                                              const std::vector<PaintColor>& palette, const MixEngine& engine,
                                              double minimumGain);

// A paint must bring the colour at least this much closer to be worth buying for it.
inline constexpr double kWorthwhileGain = 0.003;

}  // namespace hueloom::service
