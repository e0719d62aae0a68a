/*
 * Maps a question to a MentorTopic in three passes over its trimmed, lower-cased text. An attached
 * picture or the critique opening wins outright. Next comes an exact match with a suggested
 * question, then the first key word found anywhere in the text, taken in table order. Because the
 * first match decides, each table's order sets precedence: "why is my skin mix muddy" becomes
 * MuddyMix because "muddy" comes before "skin". Blank text reaches Unknown unless there is an
 * image.
 */
#include "mentor_topics.h"

#include <array>
#include <string>
#include <utility>

#include "palette_mixer/paint_identification.h"

namespace hueloom::service {

namespace {

// The suggested questions as the application words them, lower-cased.
constexpr std::array<std::pair<std::string_view, MentorTopic>, 8> kSuggestedQuestions = {{
    {"how can i improve this mix?", MentorTopic::ImproveMix},
    {"why does this mix look muddy?", MentorTopic::MuddyMix},
    {"how do i get closer to my target color?", MentorTopic::CloserToTarget},
    {"why is this color hard to mix?", MentorTopic::HardToMix},
    {"are there alternative approaches to this color?", MentorTopic::Alternatives},
    {"what gaps does my palette have?", MentorTopic::PaletteGaps},
    {"how versatile is my current palette?", MentorTopic::Versatility},
    {"can my palette handle skin tones well?", MentorTopic::SkinTones},
}};

// Free questions by key words, the more specific first.
constexpr std::array<std::pair<std::string_view, MentorTopic>, 14> kKeyWords = {{
    {"muddy", MentorTopic::MuddyMix},
    {"dull", MentorTopic::MuddyMix},
    {"gap", MentorTopic::PaletteGaps},
    {"missing from my palette", MentorTopic::PaletteGaps},
    {"versatil", MentorTopic::Versatility},
    {"skin", MentorTopic::SkinTones},
    {"flesh", MentorTopic::SkinTones},
    {"alternative", MentorTopic::Alternatives},
    {"hard to mix", MentorTopic::HardToMix},
    {"difficult to mix", MentorTopic::HardToMix},
    {"closer", MentorTopic::CloserToTarget},
    {"match this", MentorTopic::CloserToTarget},
    {"improve this mix", MentorTopic::ImproveMix},
    {"better mix", MentorTopic::ImproveMix},
}};

constexpr std::string_view kCritiqueOpening = "please critique my painting";

std::string normalized(std::string_view question) {
    std::string text = palette_mixer::lowerCased(question);
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, last - first + 1);
}

}  // namespace

MentorTopic classifyQuestion(std::string_view question, bool hasImage) {
    const auto text = normalized(question);
    // starts_with accepts anything after the opening; an image makes it a critique whatever the
    // wording.
    if (hasImage || text.starts_with(kCritiqueOpening)) return MentorTopic::Critique;
    for (const auto& [wording, topic] : kSuggestedQuestions) {
        if (text == wording) return topic;
    }
    for (const auto& [word, topic] : kKeyWords) {
        // This is a substring test, so "gap" also matches "gaps", and a stem like "versatil"
        // covers both "versatile" and "versatility".
        if (text.find(word) != std::string::npos) return topic;
    }
    return MentorTopic::Unknown;
}

}  // namespace hueloom::service
