// The palette questions: gaps, versatility, skin tones.
#include <algorithm>
#include <map>

#include "color_words.h"
#include "engine_answers.h"
#include "paint_advice_words.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_mixer/paint_identification.h"
#include "palette_reach.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

// Caps every list in the palette answers: the hue groups of the gaps answer and the unreached
// colours of the versatility and skin answers. At most four are named.
constexpr std::size_t kListedColors = 4;

// Opening paragraph shared by all three answers. It gives the palette size and the number of
// candidate mixes prepared, and names any paints the context marked as unknown to the catalogue.
std::string paletteIntro(const MentorContext& context, const pm::PreparedMixes& mixes) {
    std::string text = "Your palette of " + std::to_string(context.palette.size()) + " paints gives " +
                       std::to_string(mixes.size()) + " candidate mixtures (every paint alone, pairs, triples and "
                       "quadruples along the application's gradients).";
    if (!context.unknownPaints.empty()) {
        text += " I left out " + joinWords(context.unknownPaints) + ", which the catalogue does not know.";
    }
    return text;
}

// One bullet for a colour: the mix at entry.nearestMix, its recipe, and how the mix differs from
// the colour in words. When differencesInWords finds no difference, the fallback phrase stands in
// its place.
std::string reachLine(const ColorReach& entry, const pm::PreparedMixes& mixes) {
    const auto& mix = mixes.mixes()[entry.nearestMix];
    return "- " + entry.color.name + " (" + entry.color.hex + "): nearest mix ΔE " + formatDeltaE(entry.distance) +
           ", " + recipeText(mix, mixes.paints()) + ", which is " +
           joinWords(differencesInWords(*mix.okLab, entry.okLab).empty()
                         ? std::vector<std::string>{"close in every respect"}
                         : differencesInWords(*mix.okLab, entry.okLab)) +
           ".";
}

// Takes the list by value and returns it sorted by distance, largest first. stable_sort keeps
// equal distances in their input order, so the probe or reference order breaks ties.
std::vector<ColorReach> worstFirst(std::vector<ColorReach> reach) {
    std::stable_sort(reach.begin(), reach.end(),
                     [](const ColorReach& x, const ColorReach& y) { return x.distance > y.distance; });
    return reach;
}

// Builds a paragraph whose text is computed only when it is needed. The lambda keeps the palette
// and target by copy but the engine by reference, so the engine must outlive that evaluation. It
// gives an empty string when paintToAddSentence has no suggestion.
Paragraph additionLine(MixEngine& engine, const MentorContext& context, const ColorReach& target) {
    return Paragraph::later([&engine, palette = context.palette, target]() -> std::string {
        const auto advice = adviceFor(engine, palette, pm::pickedColorTarget(pm::RgbColor::fromHex(target.color.hex)), 1);
        const auto sentence = paintToAddSentence(advice, palette, engine, kWorthwhileGain);
        return sentence ? "The paint that helps most for " + target.color.name + ": " + *sentence : std::string();
    });
}

Paragraphs needPalette() {
    return {"Choose a palette first: I measure what its mixtures can reach."};
}

}  // namespace

// Prepares the palette's mixes, measures every gap probe against them and reports the shares
// within the two distances. It then groups the probes beyond kGapDistance by hue name.
Paragraphs answerPaletteGaps(const MentorContext& context, MixEngine& engine) {
    if (context.palette.empty()) return needPalette();
    const auto mixes = engine.paletteMixes(context.palette);
    const auto reach = reachOver(*mixes, gapProbeColors());
    Paragraphs answer{paletteIntro(context, *mixes)};
    answer.push_back("I aimed " + std::to_string(reach.size()) +
                     " probe colours evenly over the colour space (every 30° of hue, three lightness and three "
                     "intensity levels, and greys). Of these, your mixtures reach " +
                     formatPercent(shareWithin(reach, kReachedDistance)) + " within ΔE 0.02 and " +
                     formatPercent(shareWithin(reach, kGapDistance)) + " within ΔE 0.04.");

    // std::map orders the hue names alphabetically, and the stable sort below reorders them by
    // group size, so equal groups stay alphabetical. For example, blue 5, green 5 and red 2 are
    // listed as blue, green, red.
    std::map<std::string, std::vector<ColorReach>> gapsByHue;
    for (const auto& entry : reach) {
        if (entry.distance > kGapDistance) gapsByHue[hueName(entry.okLab)].push_back(entry);
    }
    // The probes always include the five greys, so worst is never empty and front() is the single
    // furthest probe.
    const auto worst = worstFirst(reach);
    // When no probe lies beyond the gap distance, the answer ends with the hardest probe and
    // suggests neither a recipe nor a paint.
    if (gapsByHue.empty()) {
        answer.push_back("No region is out of reach: every probe lies within ΔE 0.04 of a mixture. The hardest is " +
                         worst.front().color.name + " (" + worst.front().color.hex + ") at ΔE " +
                         formatDeltaE(worst.front().distance) + ".");
        return answer;
    }
    std::vector<std::pair<std::string, std::vector<ColorReach>>> groups(gapsByHue.begin(), gapsByHue.end());
    std::stable_sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) {
        return x.second.size() > y.second.size();
    });
    std::string gaps = "The gaps, by hue (probes beyond ΔE 0.04):";
    // Lists at most kListedColors hue groups. Each group is re-sorted so that its furthest probe
    // is the one named.
    for (std::size_t g = 0; g < groups.size() && g < kListedColors; ++g) {
        const auto group = worstFirst(groups[g].second);
        gaps += "\n- " + groups[g].first + ": " + std::to_string(group.size()) + " probe" +
                (group.size() == 1 ? "" : "s") + " out of reach, the furthest " + group.front().color.name + " (" +
                group.front().color.hex + ") at ΔE " + formatDeltaE(group.front().distance);
    }
    answer.push_back(gaps + ".");
    // The widest gap over all hues, which need not belong to the first listed group, because
    // groups are ranked by count rather than by distance.
    answer.push_back("Nearest you get to the widest gap:\n" + reachLine(worst.front(), *mixes));
    answer.push_back(additionLine(engine, context, worst.front()));
    return answer;
}

// Same measurement as the gaps answer, but against the fixed painted reference set. It adds a
// verdict from the share reached within kReachedDistance.
Paragraphs answerVersatility(const MentorContext& context, MixEngine& engine) {
    if (context.palette.empty()) return needPalette();
    const auto mixes = engine.paletteMixes(context.palette);
    const auto reach = reachOver(*mixes, paintedReferenceColors());
    const double exact = shareWithin(reach, kReachedDistance);
    const double near = shareWithin(reach, kGapDistance);
    // Thresholds on the exact share: 0.85 gives "very versatile", 0.7 "versatile", 0.45 "fairly
    // limited", and anything under 0.4 "limited".
    const char* verdict = exact >= 0.8 ? "very versatile" : exact >= 0.6 ? "versatile" : exact >= 0.4 ? "fairly limited" : "limited";
    Paragraphs answer{paletteIntro(context, *mixes)};
    answer.push_back("Against " + std::to_string(reach.size()) +
                     " colours painters keep needing (skies, foliage, earth, water, fruit, metal, linen, darks) it "
                     "reaches " + formatPercent(exact) + " within ΔE 0.02 and " + formatPercent(near) +
                     " within ΔE 0.04: " + verdict + ".");
    const auto worst = worstFirst(reach);
    std::string misses = "Furthest from reach:";
    std::size_t listed = 0;
    for (const auto& entry : worst) {
        // worst falls in distance, so the first entry within kReachedDistance means every later
        // one is within too. The loop stops there or after four entries.
        if (entry.distance <= kReachedDistance || listed == kListedColors) break;
        misses += "\n" + reachLine(entry, *mixes);
        ++listed;
    }
    // listed stays zero only when even the furthest colour is within kReachedDistance, and then no
    // paint is suggested.
    if (listed > 0) {
        answer.push_back(misses);
        answer.push_back(additionLine(engine, context, worst.front()));
    } else {
        answer.push_back("Every one of them is within ΔE 0.02; the hardest is " + worst.front().color.name + " at ΔE " +
                         formatDeltaE(worst.front().distance) + ".");
    }
    return answer;
}

// Reports the share of the skin set reached, with verdicts at 0.75 and 0.5, then a remark on the
// palette's earths and whites, then up to four of the hardest skin colours.
Paragraphs answerSkinTones(const MentorContext& context, MixEngine& engine) {
    if (context.palette.empty()) return needPalette();
    const auto mixes = engine.paletteMixes(context.palette);
    const auto reach = reachOver(*mixes, skinToneColors());
    const double exact = shareWithin(reach, kReachedDistance);
    Paragraphs answer{paletteIntro(context, *mixes)};
    answer.push_back("Over " + std::to_string(reach.size()) +
                     " skin colours from porcelain to deep, in light and in shadow, your mixtures reach " +
                     formatPercent(exact) + " within ΔE 0.02 and " + formatPercent(shareWithin(reach, kGapDistance)) +
                     " within ΔE 0.04." +
                     (exact >= 0.75   ? " It handles skin well."
                      : exact >= 0.5 ? " It handles most skin, with gaps."
                                     : " Skin will be a struggle with it."));
    // A paint can land in both lists. Whites are remarked on only when the palette has at least
    // one earth.
    std::vector<std::string> earths, whites;
    for (const auto& paint : context.palette) {
        if (pm::isEarthPigment(paint.name)) earths.push_back(paint.name);
        if (pm::identifyPaint(paint.name).category == "white") whites.push_back(paint.name);
    }
    if (earths.empty()) {
        answer.push_back("It has no earth pigment: skin is mostly ochres, siennas and umbers tempered with white, and "
                         "without them the mixes reach skin through brighter paints that turn chalky or garish.");
    } else {
        answer.push_back("Its earths (" + joinWords(earths) + ") carry most skin mixtures" +
                         (whites.empty() ? ", but it has no white, so the light skins stay out of reach." : "."));
    }
    const auto worst = worstFirst(reach);
    std::string misses = "Hardest skin colours for it:";
    std::size_t listed = 0;
    for (const auto& entry : worst) {
        if (entry.distance <= kReachedDistance || listed == kListedColors) break;
        misses += "\n" + reachLine(entry, *mixes);
        ++listed;
    }
    // Unlike the versatility answer, nothing is added when every skin colour is reached.
    if (listed > 0) {
        answer.push_back(misses);
        answer.push_back(additionLine(engine, context, worst.front()));
    }
    return answer;
}

}  // namespace hueloom::service
