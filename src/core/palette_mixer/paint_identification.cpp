/*
 * Names a paint's kind from its name alone. identifyPaint lower-cases the name once, then walks
 * kRules in order and returns the category, tinting strength and tip of the first rule whose
 * keyword test holds; if no rule holds, it falls back to "other" with no tip. isEarthPigment and
 * isLandscapePigment are plain keyword tests on the same lower-cased form and do not consult the
 * rule table.
 */
#include "palette_mixer/paint_identification.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace hueloom::palette_mixer {

namespace {

// A plain substring test, so "burnt sienna" contains "sienna" and "strawberry" contains "raw".
bool contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// True as soon as any one word is found; an empty word list gives false.
bool containsAny(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::any_of(words.begin(), words.end(), [&](std::string_view word) { return contains(text, word); });
}

// The test is a captureless lambda held as a function pointer, which lets kRules be a constexpr
// array. Both text fields point at string literals, so they live for the whole program.
struct Rule {
    bool (*applies)(std::string_view lower);
    const char* category;
    const char* tinting;
    const char* tip;
};

// In order: the first rule whose test holds names the paint. Later rules rely
// on the earlier ones having failed ("Cadmium Yellow" is a cadmium, "Indian
// Red" an earth red, before the plain colour words are looked at).
constexpr std::array kRules = {
    Rule{[](std::string_view n) { return contains(n, "white") && contains(n, "zinc"); }, "white", "moderate",
         "Zinc white is more transparent - good for subtle tinting"},
    Rule{[](std::string_view n) { return contains(n, "white"); }, "white", "very strong",
         "Add white very gradually - it overpowers quickly"},
    Rule{[](std::string_view n) { return contains(n, "black"); }, "black", "very strong",
         "Black is extremely powerful - add tiny amounts at a time"},
    Rule{[](std::string_view n) { return containsAny(n, {"ochre", "ocher"}); }, "earth", "moderate",
         "Ochre has moderate tinting - a versatile earth tone"},
    Rule{[](std::string_view n) { return contains(n, "sienna") && contains(n, "burnt"); }, "earth", "moderate",
         "Burnt sienna is warm - great for flesh tones and warmth"},
    Rule{[](std::string_view n) { return contains(n, "sienna"); }, "earth", "moderate",
         "Raw sienna is transparent - builds up gradually"},
    Rule{[](std::string_view n) { return contains(n, "umber") && contains(n, "burnt"); }, "earth", "moderate",
         "Burnt umber is good for deepening shadows naturally"},
    Rule{[](std::string_view n) { return contains(n, "umber"); }, "earth", "moderate",
         "Raw umber has a cooler, greenish quality"},
    Rule{[](std::string_view n) { return containsAny(n, {"earth", "oxide"}); }, "earth", "moderate",
         "Earth tones mix naturally without overwhelming"},
    Rule{[](std::string_view n) { return contains(n, "cadmium"); }, "cadmium", "very strong",
         "Cadmium is a very strong tinter - use sparingly"},
    Rule{[](std::string_view n) { return contains(n, "phthalo") && contains(n, "blue"); }, "blue", "very strong",
         "Phthalo blue is extremely powerful - a tiny touch goes far"},
    Rule{[](std::string_view n) { return contains(n, "ultramarine"); }, "blue", "strong",
         "Ultramarine is transparent but powerful - leans warm"},
    Rule{[](std::string_view n) { return contains(n, "cerulean"); }, "blue", "moderate",
         "Cerulean is good for skies and cool atmospheric tones"},
    Rule{[](std::string_view n) { return contains(n, "prussian"); }, "blue", "strong",
         "Prussian blue is dark and intense - use for deep darks"},
    Rule{[](std::string_view n) { return contains(n, "cobalt") && contains(n, "blue"); }, "blue", "moderate",
         "Cobalt blue is pure and balanced - neither too warm nor cool"},
    Rule{[](std::string_view n) { return contains(n, "blue"); }, "blue", "strong",
         "Blues can dominate a mixture - add carefully"},
    Rule{[](std::string_view n) { return contains(n, "phthalo") && contains(n, "green"); }, "green", "very strong",
         "Phthalo green is extremely strong - use sparingly"},
    Rule{[](std::string_view n) { return contains(n, "viridian"); }, "green", "moderate",
         "Viridian is transparent - builds color gradually"},
    Rule{[](std::string_view n) { return contains(n, "green"); }, "green", "strong",
         "Green pigments can overpower - add in small amounts"},
    Rule{[](std::string_view n) { return containsAny(n, {"alizarin", "crimson"}); }, "red", "strong",
         "Alizarin is transparent but strong - good for glazing"},
    Rule{[](std::string_view n) { return containsAny(n, {"vermilion", "scarlet"}); }, "red", "strong",
         "A bright, warm red - add gradually to control intensity"},
    Rule{[](std::string_view n) { return containsAny(n, {"venetian", "indian red"}); }, "earth", "moderate",
         "An earth red - more natural than cadmium reds"},
    Rule{[](std::string_view n) { return contains(n, "red"); }, "red", "strong",
         "Red pigments have good tinting strength"},
    Rule{[](std::string_view n) { return contains(n, "yellow"); }, "yellow", "moderate",
         "Yellow is transparent - may need more than expected"},
    Rule{[](std::string_view n) { return contains(n, "orange"); }, "orange", "strong",
         "Orange has strong tinting power - warms mixtures quickly"},
    Rule{[](std::string_view n) { return containsAny(n, {"violet", "purple"}); }, "violet", "strong",
         "Violet pigments can be powerful - add gradually"},
};

// The fallback when no rule applies; the tip is then left empty rather than set to a generic
// sentence.
constexpr const char* kUnknownCategory = "other";
constexpr const char* kUnknownTinting = "moderate";

}  // namespace

// Only the 26 ASCII capitals change; every other byte, including each byte of a multi-byte UTF-8
// character, is copied as it is. For example, "Cadmium Yellow" becomes "cadmium yellow".
std::string lowerCased(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

// Example: "Cadmium Yellow Deep" fails the white, black, ochre, sienna, umber and earth/oxide
// tests, then meets the cadmium rule before the yellow rule is reached. It is therefore category
// "cadmium" with tinting "very strong". "Zinc White" stops at the first rule and never reaches the
// plain white one.
PaintInfo identifyPaint(std::string_view name) {
    const std::string lower = lowerCased(name);
    for (const Rule& rule : kRules) {
        // The tip is copied into an owned string, so every paint that some rule knows carries a
        // tip.
        if (rule.applies(lower)) return PaintInfo{rule.category, rule.tinting, std::string(rule.tip)};
    }
    return PaintInfo{kUnknownCategory, kUnknownTinting, std::nullopt};
}

// The name is lower-cased here, so callers pass it as displayed. "Burnt Umber", "Indian Red" and
// "Green Earth" all count as earth pigments.
bool isEarthPigment(std::string_view name) {
    // "raw " and "burnt " keep their trailing space: the words count, not names
    // that merely contain the letters ("Strawberry").
    return containsAny(lowerCased(name), {"ochre", "ocher", "sienna", "umber", "earth", "oxide", "venetian",
                                          "indian red", "raw ", "burnt "});
}

// Any earth pigment already counts; otherwise only the listed greens, blues, teal and "naples"
// qualify. So "Cobalt Blue" is true, while "Cadmium Red" is false.
bool isLandscapePigment(std::string_view name) {
    if (isEarthPigment(name)) return true;
    return containsAny(lowerCased(name),
                       {"viridian", "chromium oxide", "phthalo green", "sap green", "terre verte", "green earth",
                        "cerulean", "cobalt blue", "ultramarine", "cobalt teal", "naples", "yellow ochre"});
}

}  // namespace hueloom::palette_mixer
