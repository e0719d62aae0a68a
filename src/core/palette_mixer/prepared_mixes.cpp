/*
 * Works out, once per mixture list, the facts the ranking reads about each mixture. Each palette
 * paint's name tests run once into a table keyed by paint code. Each mixture's recipe codes are
 * then looked up in that table and tallied into a MixtureFacts, which is stored at the same
 * position as its mixture. A recipe code missing from the palette adds to no count or flag.
 */
#include "palette_mixer/prepared_mixes.h"

#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_identification.h"

namespace hueloom::palette_mixer {

namespace {

// The name tests of one palette paint, done once instead of per mixture.
struct PaintKinds {
    // The results of the six name tests for one paint.
    bool earth, landscape, nonTraditional, nonNatural, white, black;
};

PaintKinds kindsOf(const PaintColor& paint) {
    return {isEarthPigment(paint.name),          isLandscapePigment(paint.name), isNonTraditionalForSkin(paint.name),
            isNonNaturalForLandscape(paint.name), isWhitePaint(paint.name),      isBlackPaint(paint.name)};
}

}  // namespace

PreparedMixes::PreparedMixes(std::shared_ptr<const std::vector<MixedColor>> mixes, std::vector<PaintColor> paints)
    : mixes_(std::move(mixes)), paints_(std::move(paints)) {
    // A null list is replaced by an empty one, so mixes() and size() can always dereference
    // mixes_.
    if (!mixes_) mixes_ = std::make_shared<const std::vector<MixedColor>>();
    // The first paint with a code wins, as in a search of the palette list.
    std::unordered_map<std::string, PaintKinds> kindsByCode;
    // try_emplace keeps the first paint for each code and ignores later paints that share it.
    for (const auto& paint : paints_) kindsByCode.try_emplace(paint.code, kindsOf(paint));

    facts_.reserve(mixes_->size());
    // Reused for every mixture to save allocations. Entry i belongs to the recipe's i-th part and
    // is null when that code is unknown.
    std::vector<const PaintKinds*> resolved;
    for (const auto& mixture : *mixes_) {
        resolved.clear();
        for (const auto& [code, part] : mixture.mix) {
            auto it = kindsByCode.find(code);
            resolved.push_back(it == kindsByCode.end() ? nullptr : &it->second);
        }
        MixtureFacts facts;
        // Uses the mixture's cached OkLab when it is set, and otherwise converts from Lab.
        facts.okLab = mixture.okLab ? *mixture.okLab : labToOkLab(mixture.lab);
        // Chroma is the length of (a, b) in Lab; for example a = 3 and b = 4 give 5.
        facts.chroma = std::sqrt(mixture.lab.a * mixture.lab.a + mixture.lab.b * mixture.lab.b);
        for (const PaintKinds* kinds : resolved) {
            if (!kinds) continue;
            facts.earthCount += kinds->earth;
            facts.landscapeCount += kinds->landscape;
            facts.nonTraditional = facts.nonTraditional || kinds->nonTraditional;
            facts.nonNatural = facts.nonNatural || kinds->nonNatural;
        }
        // The dominant index can index `resolved` because both follow the recipe's part order. An
        // unknown dominant paint leaves both flags at their defaults.
        if (const auto dominant = dominantPart(mixture.mix); dominant && resolved[*dominant]) {
            const PaintKinds& kinds = *resolved[*dominant];
            facts.whiteDominant = kinds.white;
            facts.nonWhiteNonEarthDominant = !kinds.white && !kinds.earth;
        }
        // Set only for a one-part recipe whose single paint is known and black.
        facts.singleBlack = resolved.size() == 1 && resolved.front() && resolved.front()->black;
        facts_.push_back(facts);
    }
}

}  // namespace hueloom::palette_mixer
