#pragma once
// One candidate recipe of a palette: the predicted colour of a mixture, its
// display name, the group it was generated in and the parts of each paint.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "palette_mixer/color_records.h"

namespace hueloom::palette_mixer {

// Paint code → integer percent, in the order the paints were given. The order
// is part of the value: the first of several equal largest parts is the
// recipe's dominant paint.
using RecipeParts = std::vector<std::pair<std::string, int>>;

struct MixedColor {
    std::string hex;  // "#RRGGBB"; upper case when predicted
    LabColor lab;
    std::string name;
    std::string category;
    RecipeParts mix;
    // labToOkLab(lab), filled in once after a generation or a cache load so a
    // pick need not convert again. Not part of the value nor of the JSON form.
    std::optional<OkLabColor> okLab;

    int colorCount() const { return static_cast<int>(mix.size()); }

    bool operator==(const MixedColor& other) const {
        return hex == other.hex && lab == other.lab && name == other.name && category == other.category &&
               mix == other.mix;
    }

    // {"hex", "lab", "name", "category", "mix"} in that order; "mix" keeps the
    // parts' order. Reading needs an insertion-ordered document for the same
    // reason, requires all five keys with their types, truncates each part to
    // an integer and throws FormatError otherwise.
    nlohmann::ordered_json toJson() const;
    static MixedColor fromJson(const nlohmann::ordered_json& json);
};

// Sets the OkLab cache of every mixture that does not have it yet.
void precomputeOkLab(std::vector<MixedColor>& mixes);

}  // namespace hueloom::palette_mixer
