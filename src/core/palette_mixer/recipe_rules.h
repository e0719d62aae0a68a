#pragma once
// The painters' rules the matcher scores with: tests on the target colour,
// tests on paint names, the same tests on a recipe's paints, and the facts of
// one mixture they add up to.
#include <optional>
#include <span>
#include <string_view>

#include "palette_mixer/color_records.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

// Target tests: skin tones (a band of lightness, warm, moderately saturated)
// and landscape colours (foliage greens, sky blues, earthy tones).
bool isSkinTone(const LabColor& lab);
bool isLandscapeColor(const LabColor& lab);
// CIELAB hue in degrees 0..360; NaN when the chroma is below 0.001.
double _hueAngle(double a, double b);

// Substring tests on the lower-cased name.
bool isWhitePaint(std::string_view name);
bool isBlackPaint(std::string_view name);
bool isNonTraditionalForSkin(std::string_view name);
bool isNonNaturalForLandscape(std::string_view name);

// Recipe-level tests. Each code is looked up in `paints` (the palette); a code
// not found there counts as no paint and is skipped.
int countEarthPigments(const RecipeParts& mix, std::span<const PaintColor> paints);
int countLandscapePigments(const RecipeParts& mix, std::span<const PaintColor> paints);
bool mixContainsNonTraditional(const RecipeParts& mix, std::span<const PaintColor> paints);
bool mixContainsNonNatural(const RecipeParts& mix, std::span<const PaintColor> paints);
// The first entry with the largest part above 0; nothing for an empty recipe
// or one without a positive part.
std::optional<std::size_t> dominantPart(const RecipeParts& mix);
bool mixHasWhiteDominant(const RecipeParts& mix, std::span<const PaintColor> paints);
bool mixHasNonWhiteNonEarthDominant(const RecipeParts& mix, std::span<const PaintColor> paints);
// A recipe of exactly one paint, and that paint is a black.
bool mixIsSingleBlack(const RecipeParts& mix, std::span<const PaintColor> paints);

// Everything the ranking needs to know about one mixture apart from the
// target. Depends only on the mixture and the palette, so it can be worked
// out once per generation instead of once per pick.
struct MixtureFacts {
    OkLabColor okLab;     // the mixture's OkLab cache, else labToOkLab(lab)
    double chroma = 0;    // CIELAB chroma of lab
    int earthCount = 0;
    int landscapeCount = 0;
    bool nonTraditional = false;
    bool nonNatural = false;
    bool whiteDominant = false;
    bool nonWhiteNonEarthDominant = false;
    bool singleBlack = false;

    bool operator==(const MixtureFacts&) const = default;
};

// The facts straight from the rules above, resolving every code by name.
MixtureFacts mixtureFacts(const MixedColor& mixture, std::span<const PaintColor> paints);

}  // namespace hueloom::palette_mixer
