#pragma once
// TEMPORARY stand-in until the catalogue lands; replaced by its header.
#include <string>
#include <vector>

#include "palette_mixer/color_records.h"

namespace hueloom::palette_mixer {

struct PaintColor {
    std::string code;
    std::string name;
    std::string hex;
    LabColor lab;
    std::vector<std::string> pigments;
    std::string tinting = "moderate";
    std::string category = "other";
};

}  // namespace hueloom::palette_mixer
