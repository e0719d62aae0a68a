/*
 * Reads and writes a MixedColor as JSON and fills its OkLab cache. fromJson goes through small
 * readers that each throw FormatError naming the offending key, so a corrupt document fails at its
 * first bad member and no partly read colour is returned.
 */
#include "palette_mixer/mixed_color.h"

#include <cmath>
#include <limits>

#include "common/errors.h"
#include "palette_mixer/conversions.h"

namespace hueloom::palette_mixer {

namespace {

const nlohmann::ordered_json& member(const nlohmann::ordered_json& json, const char* key) {
    auto it = json.find(key);
    if (it == json.end()) throw FormatError(std::string("MixedColor key \"") + key + "\" is missing");
    return *it;
}

std::string readString(const nlohmann::ordered_json& json, const char* key) {
    const auto& value = member(json, key);
    if (!value.is_string()) throw FormatError(std::string("MixedColor key \"") + key + "\" is not a string");
    return value.get<std::string>();
}

double readLabComponent(const nlohmann::ordered_json& lab, const char* key) {
    auto it = lab.find(key);
    if (it == lab.end() || !it->is_number()) {
        throw FormatError(std::string("Lab key \"") + key + "\" is missing or not a number");
    }
    return it->get<double>();
}

// Integer and floating numbers are both accepted and cut toward zero: 33.9 gives 33, −2.7 gives
// −2. NaN and infinities fail the range test below, since every comparison with NaN is false.
int truncatedPart(const std::string& code, const nlohmann::ordered_json& value) {
    if (!value.is_number()) throw FormatError("MixedColor part of \"" + code + "\" is not a number");
    const double truncated = std::trunc(value.get<double>());
    // A part that no integer can hold is as corrupt as a missing one.
    if (!(truncated >= std::numeric_limits<int>::min() && truncated <= std::numeric_limits<int>::max())) {
        throw FormatError("MixedColor part of \"" + code + "\" is out of range");
    }
    return static_cast<int>(truncated);
}

}  // namespace

nlohmann::ordered_json MixedColor::toJson() const {
    nlohmann::ordered_json parts = nlohmann::ordered_json::object();
    // ordered_json keeps insertion order, so the parts come out in the recipe's order, which
    // decides its dominant paint.
    for (const auto& [code, percent] : mix) parts[code] = percent;
    nlohmann::ordered_json json;
    json["hex"] = hex;
    json["lab"] = nlohmann::ordered_json{{"L", lab.L}, {"a", lab.a}, {"b", lab.b}};
    json["name"] = name;
    json["category"] = category;
    json["mix"] = std::move(parts);
    return json;
}

MixedColor MixedColor::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) throw FormatError("MixedColor is not an object");
    MixedColor color;
    color.hex = readString(json, "hex");
    // The Lab value must be an object holding numeric L, a and b; any missing component aborts the
    // whole read.
    const auto& lab = member(json, "lab");
    if (!lab.is_object()) throw FormatError("MixedColor key \"lab\" is not an object");
    color.lab = LabColor{readLabComponent(lab, "L"), readLabComponent(lab, "a"), readLabComponent(lab, "b")};
    color.name = readString(json, "name");
    color.category = readString(json, "category");
    const auto& parts = member(json, "mix");
    if (!parts.is_object()) throw FormatError("MixedColor key \"mix\" is not an object");
    color.mix.reserve(parts.size());
    // items() walks the document's own key order, so the parts come back in the order they were
    // written.
    for (const auto& [code, value] : parts.items()) color.mix.emplace_back(code, truncatedPart(code, value));
    return color;
}

void precomputeOkLab(std::vector<MixedColor>& mixes) {
    for (auto& mix : mixes) {
        // Entries already holding an OkLab value are left as they are, so calling this again
        // converts only newly added mixtures.
        if (!mix.okLab) mix.okLab = labToOkLab(mix.lab);
    }
}

}  // namespace hueloom::palette_mixer
