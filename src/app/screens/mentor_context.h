#pragma once
// What accompanies every mentor question and every saved answer: the picked
// colour, the palette, the shown recipe and the focus modes, taken from the
// main screen at the moment of asking.
#include <QColor>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "palette_mixer/paint_color.h"
#include "palette_mixer/recipe_matcher.h"

namespace hueloom::app {

struct MentorContextInputs {
    std::optional<QColor> pickedColor;
    // The selected palette's paint names in order; none without a selected palette.
    std::optional<std::vector<std::string>> paletteNames;
    // The shown recipe, when there is one.
    const palette_mixer::ColorMatch* shownMatch = nullptr;
    bool fleshFocus = false;
    bool landscapeFocus = false;
};

// Keys in this order, each only when it applies: "hex", "palette", "recipe"
// {"mixType", "dE" (three decimals as text), "paints" [{"name", "percent"}]},
// "fleshFocus", "landscapeFocus"; "entryPoint" always, last. Paint names come
// from `catalogue`; a code it does not know stands for itself.
nlohmann::ordered_json buildMentorContext(const MentorContextInputs& inputs,
                                          std::span<const palette_mixer::PaintColor> catalogue);

// "Titanium White 60%, Yellow Ochre 40%": the shown recipe's paints in order;
// none without a recipe.
std::optional<QString> recipeSummary(const palette_mixer::ColorMatch* shownMatch,
                                     std::span<const palette_mixer::PaintColor> catalogue);

// "binary" for one or two paints, "ternary" for three, "quaternary" beyond.
std::string mixTypeOf(std::size_t paintCount);

}  // namespace hueloom::app
