/*
 * Serialises a paint through ordered_json so the keys keep the order written here: the fields
 * _paintFromJson reads, then tinting and category.
 */
#include "palette_mixer/paint_color.h"

namespace hueloom::palette_mixer {

nlohmann::ordered_json PaintColor::toJson() const {
    nlohmann::ordered_json labJson{{"L", lab.L}, {"a", lab.a}, {"b", lab.b}};
    return nlohmann::ordered_json{{"code", code},         {"name", name},         {"hex", hex},
                                  {"lab", labJson},       {"pigments", pigments}, {"tinting", tinting},
                                  {"category", category}};
}

}  // namespace hueloom::palette_mixer
