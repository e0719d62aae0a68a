#pragma once
// Palettes: the set of tube paints a painter works with, as the pigment
// records of those paints. Seven presets ship with the application; custom
// palettes are stored as CustomPaletteData and turned into Palettes on load.
#include <array>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "color_science/pigment.h"
#include "palette_mixer/paint_data.h"

namespace hueloom::palette_mixer {

using color_science::Pigment;

struct Palette {
    std::string id;    // preset id, or "custom_" + digits
    std::string name;  // display name
    std::vector<Pigment> pigments;  // the palette's paints that have pigment data, in palette order

    bool operator==(const Palette&) const = default;
    std::string toString() const;  // "Palette(id, name, 4 pigments)"
};

// Creation times are kept to the microsecond; JSON keeps whole milliseconds.
using PaletteTime = std::chrono::sys_time<std::chrono::microseconds>;

struct CustomPaletteData {
    std::string id;
    std::string name;
    std::vector<std::string> paintCodes;  // catalogue codes, in the user's order
    PaletteTime createdAt;

    bool operator==(const CustomPaletteData&) const = default;
    std::string toString() const;  // "CustomPaletteData(id, name, 3 paints)"

    // A new palette created now.
    static CustomPaletteData create(std::string id, std::string name, std::vector<std::string> paintCodes);

    // {"id", "name", "paintCodes", "createdAt"}: "createdAt" in milliseconds
    // since 1970-01-01T00:00:00Z, the microseconds divided by 1000 and
    // rounded towards minus infinity.
    nlohmann::ordered_json toJson() const;
    // Requires all four keys with those types and "createdAt" within
    // ±8 640 000 000 000 000 ms; throws FormatError otherwise.
    static CustomPaletteData fromJson(const nlohmann::json& object);

    // The palette of these codes: for each code the catalogue paint, then the
    // first pigment of that exact name. A code without a paint or a paint
    // without a pigment is left out, with a warning in the debug log.
    Palette toPalette(const std::vector<Pigment>& pigments) const;
};

struct PalettePreset {
    std::vector<std::string> codes;
    std::string_view id;
    std::string_view name;
};

// The built-in palettes, in display order; the first ("zorn") is the fallback.
const std::vector<PalettePreset>& palettePresets();

// One palette per preset, in preset order.
std::vector<Palette> createPalettePresets(const std::vector<Pigment>& pigments);

// Like toPalette, but silent: codes or paints that do not resolve are skipped.
Palette _presetToPalette(std::string_view id, const PalettePreset& preset, const PaintData& paintData,
                         const std::vector<Pigment>& pigments);

}  // namespace hueloom::palette_mixer
