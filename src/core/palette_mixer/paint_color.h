#pragma once
// One tube paint of the catalogue. Palettes, presets, mixtures and caches refer
// to a paint by its `code`.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"

namespace hueloom::palette_mixer {

struct PaintColor {
    std::string code;                   // the maker's product number, e.g. "401"
    std::string name;                   // display name, e.g. "Cadmium Yellow Lemon"
    std::string hex;                    // "#RRGGBB", case as in the data
    LabColor lab;                       // measured colour
    std::vector<std::string> pigments;  // Colour Index codes, e.g. "PY35", "PB15:3"
    std::string tinting;                // "moderate" for every catalogue paint
    std::string category;               // "other" for every catalogue paint

    bool operator==(const PaintColor&) const = default;

    // {"code", "name", "hex", "lab": {"L", "a", "b"}, "pigments", "tinting",
    // "category"}, keys in that order.
    nlohmann::ordered_json toJson() const;
};

}  // namespace hueloom::palette_mixer
