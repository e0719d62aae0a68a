// The mix questions: why a mix looks muddy, how to get closer, why a colour
// is hard to mix, and the alternatives.
#include <algorithm>
#include <cmath>

#include "color_words.h"
#include "engine_answers.h"
#include "paint_advice_words.h"
#include "palette_mixer/recipe_tuning.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/paint_identification.h"
#include "palette_mixer/recipe_pick.h"
#include "palette_reach.h"

namespace hueloom::service {

namespace pm = palette_mixer;

namespace {

// Paints whose hues lie this far apart cancel each other's chroma.
constexpr double kComplementaryDegrees = 120.0;
// The alternatives answer lists at most this many recipes.
constexpr std::size_t kListedAlternatives = 4;

// The picked colour twice over: Lab for engine calls, OkLab for the chroma, hue and distance
// comparisons.
struct Target {
    pm::LabColor lab;
    OkLabColor okLab;
};

// OkLab is derived from the Lab that pickedColorTarget returns, so both fields describe the same
// colour.
Target targetOf(const std::string& hex) {
    const auto lab = pm::pickedColorTarget(pm::RgbColor::fromHex(hex));
    return {lab, pm::labToOkLab(lab)};
}

// Hue difference around the circle, from 0 to 180: hues of 350° and 10° give 340, folded to 20.
double hueGap(const OkLabColor& x, const OkLabColor& y) {
    const double gap = std::abs(hueDegrees(x) - hueDegrees(y));
    return gap > 180 ? 360 - gap : gap;
}

// Relies on paints and parts having equal length, as readRecipe builds them; shares print rounded
// to whole percents, like "A 60%, B 40%".
std::string shownRecipeText(const MentorContext::ShownRecipe& recipe) {
    std::string text;
    for (std::size_t i = 0; i < recipe.paints.size(); ++i) {
        if (!text.empty()) text += ", ";
        text += recipe.paints[i].name + " " + formatNumber(recipe.parts[i], 0) + "%";
    }
    return text;
}

// The search for a paint to add is deferred through Paragraph::later. The lambda copies the
// palette and target but holds the engine by reference, so the engine must outlive the paragraph's
// evaluation. When paintToAddSentence finds nothing, a fixed sentence is returned instead.
Paragraph additionAdvice(MixEngine& engine, const MentorContext& context, const Target& target) {
    return Paragraph::later([&engine, palette = context.palette, target]() -> std::string {
        const auto advice = adviceFor(engine, palette, target.lab, 1);
        const auto sentence = paintToAddSentence(advice, palette, engine, kWorthwhileGain);
        if (!sentence) return "No catalogue paint added to your palette brings this colour noticeably closer.";
        return "The paint to add: " + *sentence;
    });
}

Paragraphs needPick() {
    return {"Pick a colour in your reference first: I work from the picked colour, your palette and the mix shown."};
}

// Every answer ranks recipes through this call with the context's flesh and landscape switches, so
// they all agree on the selected match.
pm::RecipePick pickFor(const MentorContext& context, const Target& target, const pm::PreparedMixes& mixes) {
    return pm::pickRecipes(target.lab, mixes, context.fleshFocus, context.landscapeFocus);
}

}  // namespace

// Needs a picked colour and a shown recipe. The shown recipe is mixed afresh rather than trusting
// its sent "dE", and the answer then compares its chroma with the target's.
Paragraphs answerMuddyMix(const MentorContext& context, MixEngine& engine) {
    if (!context.pickedHex) return needPick();
    if (!context.recipe) return {"There is no mix on screen to look at: pick a colour with a palette selected first."};
    const auto target = targetOf(*context.pickedHex);
    const auto mix = engine.mixOf(context.recipe->paints, context.recipe->parts);
    const auto mixOk = okLabOfLab(mix.lab);
    const double targetChroma = chromaOf(target.okLab);
    const double mixChroma = chromaOf(mixOk);
    Paragraphs answer;
    std::string opening = "Your mix (" + shownRecipeText(*context.recipe) + ") comes out as " + mix.hex + " against the target " +
                          *context.pickedHex + ", ΔE " + formatDeltaE(pm::deltaEOkLab(mixOk, target.okLab)) + ". ";
    // There are three cases, using a kNoticeableChroma margin. In the first, the share lost is 1 -
    // mix/target: chroma 0.10 against 0.15 gives about 33%.
    if (mixChroma + kNoticeableChroma <= targetChroma) {
        opening += "It has chroma " + formatNumber(mixChroma, 3) + " where the target has " +
                   formatNumber(targetChroma, 3) + ": it has lost " + formatPercent(1.0 - mixChroma / targetChroma) +
                   " of the colour's intensity, and that loss is what reads as mud.";
    } else if (mixChroma > targetChroma + kNoticeableChroma) {
        opening += "It is not short of intensity (chroma " + formatNumber(mixChroma, 3) + " against the target's " +
                   formatNumber(targetChroma, 3) + "); if it looks muddy, it is the value or the temperature.";
    } else {
        opening += "Its intensity matches the target (chroma " + formatNumber(mixChroma, 3) + " against " +
                   formatNumber(targetChroma, 3) + "), so it is no muddier than the colour you picked.";
    }
    answer.push_back(opening);

    std::vector<std::string> causes;
    const auto& paints = context.recipe->paints;
    // Each unordered pair is checked once. Two paints count as near complements only when both
    // have chroma above 0.04, so that greys with no real hue are skipped, and their hues are at
    // least 120° apart.
    for (std::size_t i = 0; i < paints.size(); ++i) {
        for (std::size_t j = i + 1; j < paints.size(); ++j) {
            const auto a = okLabOfLab(paints[i].lab), b = okLabOfLab(paints[j].lab);
            if (chromaOf(a) > 0.04 && chromaOf(b) > 0.04 && hueGap(a, b) >= kComplementaryDegrees) {
                causes.push_back(paints[i].name + " and " + paints[j].name + " lie " +
                                 formatNumber(hueGap(a, b), 0) + "° apart in hue, nearly complements, and cancel each "
                                 "other's chroma");
            }
        }
        // Checked once per paint, inside the outer loop.
        if (pm::identifyPaint(paints[i].name).category == "black") {
            causes.push_back(paints[i].name + " greys the colour as it darkens it");
        }
    }
    if (paints.size() >= 3) {
        causes.push_back("it has " + std::to_string(paints.size()) + " paints, and every extra paint takes some chroma");
    }
    if (!causes.empty()) answer.push_back("Why: " + joinWords(causes) + ".");
    if (const auto differences = differencesInWords(mixOk, target.okLab); !differences.empty()) {
        answer.push_back("Against the target the mix is " + joinWords(differences) + ".");
    }

    // The palette-based suggestions need a chosen palette; without one, the answer stops at the
    // diagnosis.
    if (!context.palette.empty()) {
        const auto mixes = engine.paletteMixes(context.palette);
        const auto pick = pickFor(context, target, *mixes);
        // The cleanest of the close recipes: most chroma among those not much further away.
        const pm::ColorMatch* cleanest = nullptr;
        if (!pick.matches.empty()) {
            // The baseline is the selected match, not necessarily the closest. Every match within
            // 0.01 of it qualifies: with the selected match at 0.030, a match at 0.038 qualifies
            // and one at 0.045 does not.
            const double best = pick.matches[pick.selectedIndex].distance;
            for (const auto& match : pick.matches) {
                if (match.distance > best + 0.01) continue;
                if (cleanest == nullptr || chromaOf(*match.mixedColor.okLab) > chromaOf(*cleanest->mixedColor.okLab)) {
                    cleanest = &match;
                }
            }
        }
        // Offered only when it beats the shown mix's chroma by more than 0.005; it may be the
        // selected recipe itself.
        if (cleanest != nullptr && chromaOf(*cleanest->mixedColor.okLab) > mixChroma + 0.005) {
            answer.push_back("A cleaner recipe from your palette: " + recipeText(cleanest->mixedColor, mixes->paints()) +
                             " at ΔE " + formatDeltaE(cleanest->distance) + ", chroma " +
                             formatNumber(chromaOf(*cleanest->mixedColor.okLab), 3) + ".");
        }
        // A paint to add is suggested only when the mix has noticeably lost chroma.
        if (mixChroma + kNoticeableChroma <= targetChroma) {
            answer.push_back(additionAdvice(engine, context, target));
        }
    }
    return answer;
}

// Serves both ImproveMix and CloserToTarget. It describes the shown mix, then the selected recipe,
// then a finer tuning, then fixes for what is still off, and finally a paint to add if needed.
Paragraphs answerGetCloser(const MentorContext& context, MixEngine& engine) {
    if (!context.pickedHex) return needPick();
    if (context.palette.empty()) return {"Choose a palette first: I look for the closest recipe among its mixtures."};
    const auto target = targetOf(*context.pickedHex);
    const auto mixes = engine.paletteMixes(context.palette);
    const auto pick = pickFor(context, target, *mixes);
    Paragraphs answer;
    std::optional<double> shownDistance;
    // The shown mix is optional; its distance is kept so that the selected recipe is offered only
    // when it is better.
    if (context.recipe) {
        const auto mix = engine.mixOf(context.recipe->paints, context.recipe->parts);
        const auto mixOk = okLabOfLab(mix.lab);
        shownDistance = pm::deltaEOkLab(mixOk, target.okLab);
        const auto differences = differencesInWords(mixOk, target.okLab);
        answer.push_back("The mix shown (" + shownRecipeText(*context.recipe) + ") is at ΔE " +
                         formatDeltaE(*shownDistance) + " from " + *context.pickedHex + (differences.empty() ? "; nothing in it is noticeably off." : ": it is " + joinWords(differences) + "."));
    }
    // With no matches, the answer holds only the shown-mix paragraph, and nothing at all when no
    // recipe was sent.
    if (pick.matches.empty()) return answer;
    const auto& best = pick.matches[pick.selectedIndex];
    // The 0.001 margin makes a near tie count as "already the closest".
    if (!shownDistance || best.distance + 0.001 < *shownDistance) {
        answer.push_back("The closest recipe of your palette: " + recipeText(best.mixedColor, mixes->paints()) +
                         ", ΔE " + formatDeltaE(best.distance) + ".");
    } else {
        answer.push_back("That is already the closest recipe of your palette's mixtures (ΔE " + formatDeltaE(best.distance) + ").");
    }
    // Off the generated gradients, the shares can be tuned finer.
    const auto tuned = pm::tuneRecipe(target.lab, *mixes, best, engine.mixer());
    double closest = best.distance;
    OkLabColor closestColor = *best.mixedColor.okLab;
    // The tuned result is used only when it lies off the grid and is better by more than 0.001. It
    // then replaces the colour judged below, and its integer parts are joined like "3 : 1 : 1".
    if (!tuned.fromGrid && tuned.distance + 0.001 < best.distance) {
        closest = tuned.distance;
        closestColor = okLabOfHex(tuned.hex);
        std::string parts;
        for (const auto& [code, part] : tuned.parts) {
            if (!parts.empty()) parts += " : ";
            parts += std::to_string(part);
        }
        answer.push_back("Fine-tuned, " + partsText(tuned.percent, context.palette) + " comes to ΔE " +
                         formatDeltaE(tuned.distance) + " (in parts, " + parts + ", at ΔE " +
                         formatDeltaE(tuned.partsDistance) + ").");
    }
    // Each remaining difference of the closest colour, tuned or selected, adds one fix. Lightness,
    // dullness and intensity words are matched by their start; temperature words must match whole.
    const auto bestDifferences = differencesInWords(closestColor, target.okLab);
    if (!bestDifferences.empty()) {
        std::string fixes;
        for (const auto& word : bestDifferences) {
            if (word.starts_with("too light")) fixes += " Darken it with a touch of the palette's darkest paint of the same hue rather than black.";
            if (word.starts_with("too dark")) fixes += " Lighten it with white a little at a time; white also cools and dulls, so check the hue after.";
            if (word == "too warm") fixes += " Cool it with a touch of a blue or green of the palette.";
            if (word == "too cool") fixes += " Warm it with a touch of a red, orange or earth.";
            if (word.starts_with("too dull")) fixes += " It needs more chroma than the palette's mixtures keep: fewer paints, or a purer paint of this hue.";
            if (word.starts_with("too intense")) fixes += " Knock it down with its complement or a neutral grey.";
        }
        answer.push_back("Even that is " + joinWords(bestDifferences) + "." + fixes);
    }
    // A paint to add is suggested only when even the closest colour stays beyond kReachedDistance.
    if (closest > kReachedDistance) answer.push_back(additionAdvice(engine, context, target));
    return answer;
}

// Describes the target first; the explanation needs at least one match, and the paint-to-add
// advice comes only when the palette falls short.
Paragraphs answerHardToMix(const MentorContext& context, MixEngine& engine) {
    if (!context.pickedHex) return needPick();
    if (context.palette.empty()) return {"Choose a palette first: whether a colour is hard depends on the paints you mix it from."};
    const auto target = targetOf(*context.pickedHex);
    const auto mixes = engine.paletteMixes(context.palette);
    const auto pick = pickFor(context, target, *mixes);
    Paragraphs answer;
    answer.push_back(*context.pickedHex + " is a " + lightnessName(target.okLab.L) + " " + hueName(target.okLab) +
                     " of chroma " + formatNumber(chromaOf(target.okLab), 3) + " (lightness " +
                     formatNumber(target.okLab.L, 2) + ").");
    if (pick.matches.empty()) return answer;
    const auto& best = pick.matches[pick.selectedIndex];
    // The palette paint nearest in hue and how intense it is.
    const PaintColor* nearestHue = nullptr;
    for (const auto& paint : context.palette) {
        const auto ok = okLabOfLab(paint.lab);
        // Paints with chroma under 0.03 are skipped as hueless; the strict comparison keeps the
        // earlier paint on a tie.
        if (chromaOf(ok) < 0.03) continue;
        if (nearestHue == nullptr || hueGap(ok, target.okLab) < hueGap(okLabOfLab(nearestHue->lab), target.okLab)) {
            nearestHue = &paint;
        }
    }
    std::vector<std::string> reasons;
    if (nearestHue != nullptr) {
        const auto ok = okLabOfLab(nearestHue->lab);
        reasons.push_back("the paint of your palette nearest in hue, " + nearestHue->name + ", sits " +
                          formatNumber(hueGap(ok, target.okLab), 0) + "° away with chroma " + formatNumber(chromaOf(ok), 3));
        // Only the nearest-hue paint's chroma is compared, not that of every palette paint.
        if (chromaOf(ok) < chromaOf(target.okLab)) {
            reasons.push_back("no mixture is more intense than its most intense paint, and that paint is weaker than the target");
        }
    } else {
        reasons.push_back("your palette has no paint with a clear hue, so every hue comes from mixing greys");
    }
    // OkLab lightness above 0.9 reads as "light" and below 0.25 as "dark"; for example, L 0.95
    // adds the "light" reason.
    if (target.okLab.L > 0.9 || target.okLab.L < 0.25) {
        reasons.push_back(std::string("colours this ") + (target.okLab.L > 0.9 ? "light" : "dark") +
                          " sit at the edge of what paint reaches");
    }
    // Within reach, the paints are not to blame, and the answer ends without suggesting a paint to
    // add.
    if (best.distance <= kReachedDistance) {
        answer.push_back("For your palette it is not hard: " + recipeText(best.mixedColor, mixes->paints()) + " reaches ΔE " +
                         formatDeltaE(best.distance) + ". If it still fights you, the difficulty is in the mixing, not the paints: " +
                         joinWords(reasons) + ".");
        return answer;
    }
    // When no difference is noticeable, a fixed phrase stands in for the list.
    answer.push_back("Your palette's closest mixture is " + recipeText(best.mixedColor, mixes->paints()) + " at ΔE " +
                     formatDeltaE(best.distance) + ", and it is " +
                     joinWords(differencesInWords(*best.mixedColor.okLab, target.okLab).empty()
                                   ? std::vector<std::string>{"off in several small ways at once"}
                                   : differencesInWords(*best.mixedColor.okLab, target.okLab)) +
                     ". Why: " + joinWords(reasons) + ".");
    answer.push_back(additionAdvice(engine, context, target));
    return answer;
}

// Lists the closest recipes, then one with fewer paints, then an optical approach, and finally a
// paint to add when even the closest falls short.
Paragraphs answerAlternatives(const MentorContext& context, MixEngine& engine) {
    if (!context.pickedHex) return needPick();
    if (context.palette.empty()) return {"Choose a palette first: the alternatives are other recipes from its paints."};
    const auto target = targetOf(*context.pickedHex);
    const auto mixes = engine.paletteMixes(context.palette);
    auto matches = pickFor(context, target, *mixes).matches;
    // stable_sort keeps the pick's own order among recipes at equal distance.
    std::stable_sort(matches.begin(), matches.end(),
                     [](const pm::ColorMatch& x, const pm::ColorMatch& y) { return x.distance < y.distance; });
    Paragraphs answer;
    std::string list = "Recipes from your palette for " + *context.pickedHex + ", closest first:";
    for (std::size_t i = 0; i < matches.size() && i < kListedAlternatives; ++i) {
        const auto& match = matches[i];
        const auto differences = differencesInWords(*match.mixedColor.okLab, target.okLab);
        list += "\n- " + recipeText(match.mixedColor, mixes->paints()) + ": ΔE " + formatDeltaE(match.distance) + ", " +
                std::to_string(match.colorCount()) + " paint" + (match.colorCount() == 1 ? "" : "s") +
                (differences.empty() ? "" : ", " + joinWords(differences));
    }
    answer.push_back(list + ".");
    // Fewest paints first; among equal counts, the closer one.
    const auto fewest = std::min_element(matches.begin(), matches.end(), [](const auto& x, const auto& y) {
        return x.colorCount() < y.colorCount() || (x.colorCount() == y.colorCount() && x.distance < y.distance);
    });
    // Mentioned only when it uses strictly fewer paints than the closest recipe: with the closest
    // using 3, a 2-paint recipe is shown even at a larger ΔE.
    if (fewest != matches.end() && !matches.empty() && fewest->colorCount() < matches.front().colorCount()) {
        answer.push_back("Fewer paints keep a colour cleaner and easier to mix again: " +
                         recipeText(fewest->mixedColor, mixes->paints()) + " gets within ΔE " +
                         formatDeltaE(fewest->distance) + " with " + std::to_string(fewest->colorCount()) + ".");
    }
    answer.push_back("Another approach is optical: lay the colour as a glaze of a transparent paint over a lighter "
                     "underlayer, or place its parts side by side in broken strokes, which keeps more chroma than "
                     "mixing them on the palette.");
    // The closest recipe decides whether a paint to add is suggested, because the list is sorted.
    if (!matches.empty() && matches.front().distance > kReachedDistance) {
        answer.push_back(additionAdvice(engine, context, target));
    }
    return answer;
}

Paragraphs answerWithoutModel() {
    return {"No language model is configured on this service, so I can answer only what the paint engine computes: "
            "how to improve this mix or get closer to the target, why a mix looks muddy, why a colour is hard to mix, "
            "alternative recipes, and your palette's gaps, versatility and skin tones. Ask one of those, or ask the "
            "person who runs this service to configure a chat model."};
}

// ImproveMix and CloserToTarget share one answer. Critique and Unknown leave the switch, as would
// any value outside the enum, and fall back to the answer without a model.
Paragraphs engineAnswer(MentorTopic topic, const MentorContext& context, MixEngine& engine) {
    switch (topic) {
    case MentorTopic::ImproveMix:
    case MentorTopic::CloserToTarget: return answerGetCloser(context, engine);
    case MentorTopic::MuddyMix: return answerMuddyMix(context, engine);
    case MentorTopic::HardToMix: return answerHardToMix(context, engine);
    case MentorTopic::Alternatives: return answerAlternatives(context, engine);
    case MentorTopic::PaletteGaps: return answerPaletteGaps(context, engine);
    case MentorTopic::Versatility: return answerVersatility(context, engine);
    case MentorTopic::SkinTones: return answerSkinTones(context, engine);
    case MentorTopic::Critique:
    case MentorTopic::Unknown: break;
    }
    return answerWithoutModel();
}

}  // namespace hueloom::service
