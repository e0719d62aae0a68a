#pragma once
// The engine mentor's answers: what the paint engine can compute about the
// painter's colour, mix and palette, in a painter's words with the numbers.
// Each answer is a list of paragraphs, streamed one by one.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mentor_topics.h"
#include "mix_engine.h"

namespace hueloom::service {

// The main screen's context object, resolved against the catalogue.
struct MentorContext {
    std::optional<std::string> pickedHex;
    std::vector<PaintColor> palette;           // the palette's paints the catalogue knows
    std::vector<std::string> unknownPaints;    // names it does not
    struct ShownRecipe {
        std::vector<PaintColor> paints;
        std::vector<double> parts;             // percentages as shown
        std::optional<double> distance;        // the card's ΔE
    };
    std::optional<ShownRecipe> recipe;
    bool fleshFocus = false;
    bool landscapeFocus = false;
};

// Reads what it can; values of the wrong type count as absent, and paints
// beyond a palette's 15 are left out.
MentorContext readMentorContext(const nlohmann::json& context, const MixEngine& engine);

// Over this ΔE a colour counts as out of the palette's reach; within the
// lower one, a painter would call the match exact.
inline constexpr double kReachedDistance = 0.02;
inline constexpr double kGapDistance = 0.04;

std::vector<std::string> answerPaletteGaps(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerVersatility(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerSkinTones(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerMuddyMix(const MentorContext& context, MixEngine& engine);
// Both "how can I improve this mix" and "how do I get closer".
std::vector<std::string> answerGetCloser(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerHardToMix(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerAlternatives(const MentorContext& context, MixEngine& engine);
std::vector<std::string> answerWithoutModel();

// The answer for a topic (critiques excepted).
std::vector<std::string> engineAnswer(MentorTopic topic, const MentorContext& context, MixEngine& engine);

}  // namespace hueloom::service
