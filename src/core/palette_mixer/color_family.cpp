/*
 * Gives each ColorFamily its lower-case key, its display label and a debug string built from the
 * key.
 */
#include "palette_mixer/color_family.h"

namespace hueloom::palette_mixer {

std::string_view colorFamilyName(ColorFamily family) {
    switch (family) {
        case ColorFamily::whites: return "whites";
        case ColorFamily::blacks: return "blacks";
        case ColorFamily::yellows: return "yellows";
        case ColorFamily::oranges: return "oranges";
        case ColorFamily::reds: return "reds";
        case ColorFamily::violets: return "violets";
        case ColorFamily::blues: return "blues";
        case ColorFamily::greens: return "greens";
        case ColorFamily::earths: return "earths";
    }
    // Reached only for a value outside the nine enumerators, such as one cast from an integer;
    // toString then gives "ColorFamily." with nothing after it.
    return "";
}

std::string_view colorFamilyLabel(ColorFamily family) {
    switch (family) {
        case ColorFamily::whites: return "Whites";
        case ColorFamily::blacks: return "Blacks";
        case ColorFamily::yellows: return "Yellows";
        case ColorFamily::oranges: return "Oranges";
        case ColorFamily::reds: return "Reds";
        case ColorFamily::violets: return "Violets";
        case ColorFamily::blues: return "Blues";
        case ColorFamily::greens: return "Greens";
        // The one label that is not just the key with a capital letter.
        case ColorFamily::earths: return "Earth Tones";
    }
    return "";
}

std::string toString(ColorFamily family) { return "ColorFamily." + std::string(colorFamilyName(family)); }

}  // namespace hueloom::palette_mixer
