#pragma once
// The nine colour families of the palette builder, in display order.
#include <array>
#include <string>
#include <string_view>

namespace hueloom::palette_mixer {

enum class ColorFamily { whites, blacks, yellows, oranges, reds, violets, blues, greens, earths };

// Every family, in display order (the order in which families are filled and walked).
inline constexpr std::array<ColorFamily, 9> kColorFamilies = {
    ColorFamily::whites, ColorFamily::blacks, ColorFamily::yellows, ColorFamily::oranges, ColorFamily::reds,
    ColorFamily::violets, ColorFamily::blues, ColorFamily::greens, ColorFamily::earths};

// "whites", "blacks", ... "earths".
std::string_view colorFamilyName(ColorFamily family);
// Display label: "Whites", ..., "Earth Tones".
std::string_view colorFamilyLabel(ColorFamily family);
// "ColorFamily.whites" and so on.
std::string toString(ColorFamily family);

}  // namespace hueloom::palette_mixer
