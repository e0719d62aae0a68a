#pragma once
// The engine mentor's answers: what the paint engine can compute about the
// painter's colour, mix and palette, in a painter's words with the numbers.
// Each answer is a list of paragraphs, streamed one by one; the costly ones
// (the paint to add runs the core's advice) are computed only after the
// paragraphs before them have gone out, so the painter reads while they work.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "mentor_topics.h"
#include "mix_engine.h"

namespace hueloom::service {

// A paragraph known at once, or one to compute when its turn comes (an empty
// result is left out).
struct Paragraph {
    Paragraph(std::string text) : text(std::move(text)) {}
    Paragraph(const char* text) : text(text) {}
    static Paragraph later(std::function<std::string()> compute) {
        Paragraph paragraph{std::string()};
        paragraph.compute = std::move(compute);
        return paragraph;
    }
    std::string text;
    std::function<std::string()> compute;
};
using Paragraphs = std::vector<Paragraph>;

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

Paragraphs answerPaletteGaps(const MentorContext& context, MixEngine& engine);
Paragraphs answerVersatility(const MentorContext& context, MixEngine& engine);
Paragraphs answerSkinTones(const MentorContext& context, MixEngine& engine);
Paragraphs answerMuddyMix(const MentorContext& context, MixEngine& engine);
// Both "how can I improve this mix" and "how do I get closer".
Paragraphs answerGetCloser(const MentorContext& context, MixEngine& engine);
Paragraphs answerHardToMix(const MentorContext& context, MixEngine& engine);
Paragraphs answerAlternatives(const MentorContext& context, MixEngine& engine);
Paragraphs answerWithoutModel();

// The answer for a topic (critiques excepted).
Paragraphs engineAnswer(MentorTopic topic, const MentorContext& context, MixEngine& engine);

}  // namespace hueloom::service
