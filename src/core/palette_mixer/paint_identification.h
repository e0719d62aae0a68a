#pragma once
// What kind of paint a name denotes, from the name alone: ordered keyword
// tests on the lower-cased name, the first rule that applies wins. The matcher
// uses the earth and landscape tests; the AI request sends the category and
// tinting strength of every palette paint.
#include <optional>
#include <string>
#include <string_view>

namespace hueloom::palette_mixer {

struct PaintInfo {
    // "white", "black", "earth", "cadmium", "blue", "green", "red", "yellow",
    // "orange", "violet" or "other".
    std::string category;
    // "very strong", "strong" or "moderate".
    std::string tinting;
    // One sentence of mixing advice; nothing for paints no rule knows.
    std::optional<std::string> tip;

    bool operator==(const PaintInfo&) const = default;
};

PaintInfo identifyPaint(std::string_view name);
bool isEarthPigment(std::string_view name);
bool isLandscapePigment(std::string_view name);

// ASCII lower case; every name test works on this form.
std::string lowerCased(std::string_view text);

}  // namespace hueloom::palette_mixer
