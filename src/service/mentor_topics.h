#pragma once
// What a mentor question asks, as far as the engine can answer it: the
// application's suggested questions word for word, and free questions by
// their key words. Anything else needs a language model.
#include <string_view>

namespace hueloom::service {

enum class MentorTopic {
    ImproveMix,     // "How can I improve this mix?"
    MuddyMix,       // "Why does this mix look muddy?"
    CloserToTarget, // "How do I get closer to my target color?"
    HardToMix,      // "Why is this color hard to mix?"
    Alternatives,   // "Are there alternative approaches to this color?"
    PaletteGaps,    // "What gaps does my palette have?"
    Versatility,    // "How versatile is my current palette?"
    SkinTones,      // "Can my palette handle skin tones well?"
    Critique,       // a painting sent for critique
    Unknown,
};

MentorTopic classifyQuestion(std::string_view question, bool hasImage);

}  // namespace hueloom::service
