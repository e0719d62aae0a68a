#include "palette_mixer/recipe_rules.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::palette_mixer {

namespace {

bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return contains(text, word); });
}

const PaintColor* resolve(const std::string& code, std::span<const PaintColor> paints) {
    auto it = std::find_if(paints.begin(), paints.end(), [&](const PaintColor& paint) { return paint.code == code; });
    return it == paints.end() ? nullptr : &*it;
}

template <typename Test>
int countPaints(const RecipeParts& mix, std::span<const PaintColor> paints, Test test) {
    int count = 0;
    for (const auto& [code, part] : mix) {
        const PaintColor* paint = resolve(code, paints);
        if (paint && test(paint->name)) ++count;
    }
    return count;
}

const PaintColor* dominantPaint(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const auto dominant = dominantPart(mix);
    return dominant ? resolve(mix[*dominant].first, paints) : nullptr;
}

}  // namespace

bool isWhitePaint(std::string_view name) { return containsAny(lowerCased(name), {"white", "titanium", "cremnitz"}); }

bool isBlackPaint(std::string_view name) {
    return containsAny(lowerCased(name), {"black", "neutral tint", "paynes grey", "payne's grey"});
}

bool isNonTraditionalForSkin(std::string_view name) {
    const std::string n = lowerCased(name);
    return contains(n, "phthalo") || (contains(n, "cadmium") && contains(n, "yellow")) ||
           (contains(n, "brilliant") && !contains(n, "pink")) || contains(n, "fluorescent") ||
           contains(n, "dioxazine") || contains(n, "quinacridone violet");
}

bool isNonNaturalForLandscape(std::string_view name) {
    const std::string n = lowerCased(name);
    return contains(n, "fluorescent") || (contains(n, "brilliant") && !contains(n, "green") && !contains(n, "blue")) ||
           contains(n, "neon");
}

int countEarthPigments(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isEarthPigment(name); });
}

int countLandscapePigments(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isLandscapePigment(name); });
}

bool mixContainsNonTraditional(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isNonTraditionalForSkin(name); }) > 0;
}

bool mixContainsNonNatural(const RecipeParts& mix, std::span<const PaintColor> paints) {
    return countPaints(mix, paints, [](std::string_view name) { return isNonNaturalForLandscape(name); }) > 0;
}

std::optional<std::size_t> dominantPart(const RecipeParts& mix) {
    std::optional<std::size_t> dominant;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        if (mix[i].second > 0 && (!dominant || mix[i].second > mix[*dominant].second)) dominant = i;
    }
    return dominant;
}

bool mixHasWhiteDominant(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const PaintColor* paint = dominantPaint(mix, paints);
    return paint && isWhitePaint(paint->name);
}

bool mixHasNonWhiteNonEarthDominant(const RecipeParts& mix, std::span<const PaintColor> paints) {
    const PaintColor* paint = dominantPaint(mix, paints);
    return paint && !isWhitePaint(paint->name) && !isEarthPigment(paint->name);
}

bool mixIsSingleBlack(const RecipeParts& mix, std::span<const PaintColor> paints) {
    if (mix.size() != 1) return false;
    const PaintColor* paint = resolve(mix.front().first, paints);
    return paint && isBlackPaint(paint->name);
}

MixtureFacts mixtureFacts(const MixedColor& mixture, std::span<const PaintColor> paints) {
    MixtureFacts facts;
    facts.okLab = mixture.okLab ? *mixture.okLab : labToOkLab(mixture.lab);
    facts.chroma = std::sqrt(mixture.lab.a * mixture.lab.a + mixture.lab.b * mixture.lab.b);
    facts.earthCount = countEarthPigments(mixture.mix, paints);
    facts.landscapeCount = countLandscapePigments(mixture.mix, paints);
    facts.nonTraditional = mixContainsNonTraditional(mixture.mix, paints);
    facts.nonNatural = mixContainsNonNatural(mixture.mix, paints);
    facts.whiteDominant = mixHasWhiteDominant(mixture.mix, paints);
    facts.nonWhiteNonEarthDominant = mixHasNonWhiteNonEarthDominant(mixture.mix, paints);
    facts.singleBlack = mixIsSingleBlack(mixture.mix, paints);
    return facts;
}

}  // namespace hueloom::palette_mixer
