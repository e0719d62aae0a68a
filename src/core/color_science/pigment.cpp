/*
 * Converts one pigment between a JSON object and a Pigment record. fromJson looks up every field
 * through member, which treats absent and null alike. It throws FormatError for a missing or
 * wrongly typed required field and for non-numeric spectrum values, and it reads optional fields
 * leniently. A displayRgb or lab of an unexpected shape is dropped, but K_true or S_true given as
 * an array, and opacity or tintingStrength when present, must be valid. toJson writes fields in a
 * fixed order and leaves out absent optionals.
 */
#include "color_science/pigment.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"

namespace hueloom::color_science {

namespace {
constexpr double kChannelMax = 255.0;

// Returning null for both a missing key and an explicit JSON null lets every caller treat the two
// the same way.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return nullptr;
    return &*it;
}

// The field name only labels the error; values keep their array order.
std::vector<double> reals(const nlohmann::json& array, const char* field) {
    std::vector<double> values;
    values.reserve(array.size());
    for (const auto& element : array) {
        if (!element.is_number()) throw FormatError(std::string("\"") + field + "\" holds a value that is not a number");
        values.push_back(element.get<double>());
    }
    return values;
}

std::optional<SrgbColor> readDisplayRgb(const nlohmann::json* value) {
    // Anything other than a three-element array drops the colour instead of failing the pigment.
    if (value == nullptr || !value->is_array() || value->size() != 3) return std::nullopt;
    int channels[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& element = (*value)[i];
        // A single non-numeric channel drops the whole colour, not just that channel.
        if (!element.is_number()) return std::nullopt;
        // Truncated towards zero, then clamped: 12.7 → 12, −5 → 0, 300 → 255.
        const double truncated = std::trunc(element.get<double>());
        channels[i] = static_cast<int>(std::clamp(truncated, 0.0, kChannelMax));
    }
    return SrgbColor{channels[0], channels[1], channels[2]};
}

std::optional<KSSpectrum> readOptionalSpectrum(const nlohmann::json* value, const char* field) {
    // A non-array value counts as absent. An array, however, must hold only numbers, because reals
    // throws otherwise.
    if (value == nullptr || !value->is_array()) return std::nullopt;
    return _createKSSpectrum(reals(*value, field), field);
}

std::optional<std::string> readOptionalText(const nlohmann::json* value, const char* field) {
    if (value == nullptr) return std::nullopt;
    // Unlike displayRgb and lab, a present but non-string value fails the whole pigment.
    if (!value->is_string()) throw FormatError(std::string("\"") + field + "\" is not a string");
    return value->get<std::string>();
}

std::optional<std::array<double, 3>> readLab(const nlohmann::json* value) {
    if (value == nullptr) return std::nullopt;
    // Accepts either {"L":…, "a":…, "b":…} or [L, a, b]. A missing or non-numeric component gives
    // nullopt; for example {"L":50, "a":2} is dropped.
    if (value->is_object()) {
        std::array<double, 3> lab{};
        const char* keys[] = {"L", "a", "b"};
        for (int i = 0; i < 3; ++i) {
            const auto* component = member(*value, keys[i]);
            if (component == nullptr || !component->is_number()) return std::nullopt;
            lab[i] = component->get<double>();
        }
        return lab;
    }
    if (value->is_array() && value->size() == 3) {
        std::array<double, 3> lab{};
        for (std::size_t i = 0; i < 3; ++i) {
            if (!(*value)[i].is_number()) return std::nullopt;
            lab[i] = (*value)[i].get<double>();
        }
        return lab;
    }
    return std::nullopt;
}

int channelByte(int channel) {
    // Channels are held as 8-bit values; the written form is the 0..1 channel
    // times 255, rounded and clamped, which gives them back unchanged.
    return std::clamp(channel, 0, static_cast<int>(kChannelMax));
}
}  // namespace

Pigment Pigment::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw FormatError("A pigment must be a JSON object");
    const auto* name = member(object, "name");
    // "ciCode" is consulted only when "pigment" is absent or null. A "pigment" that is present but
    // not a string is not replaced, so it fails the check below.
    const auto* code = member(object, "pigment");
    if (code == nullptr) code = member(object, "ciCode");
    const auto* brand = member(object, "brand");
    const auto* K = member(object, "K");
    const auto* S = member(object, "S");

    // The checks run in the order name, code, brand, K, S, so only the first failure is reported.
    if (name == nullptr || !name->is_string()) throw FormatError("Missing or invalid \"name\" field");
    if (code == nullptr || !code->is_string()) throw FormatError("Missing or invalid \"pigment\" or \"ciCode\"");
    if (brand == nullptr || !brand->is_string()) throw FormatError("Missing or invalid \"brand\" field");
    if (K == nullptr || !K->is_array()) throw FormatError("Missing or invalid \"K\" field");
    if (S == nullptr || !S->is_array()) throw FormatError("Missing or invalid \"S\" field");

    auto kValues = reals(*K, "K");
    auto sValues = reals(*S, "S");

    // The optional spectra are built here, before K and S are. As a result, a malformed K_true or
    // S_true is reported ahead of a wrong K or S length.
    auto displayRgb = readDisplayRgb(member(object, "displayRgb"));
    auto kTrue = readOptionalSpectrum(member(object, "K_true"), "K_true");
    auto sTrue = readOptionalSpectrum(member(object, "S_true"), "S_true");
    auto opacity = readOptionalText(member(object, "opacity"), "opacity");
    auto tintingStrength = readOptionalText(member(object, "tintingStrength"), "tintingStrength");
    auto lab = readLab(member(object, "lab"));

    // A braced initialiser evaluates left to right, so the K spectrum is validated before S.
    return Pigment{name->get<std::string>(),
                   code->get<std::string>(),
                   brand->get<std::string>(),
                   _createKSSpectrum(std::move(kValues), "K"),
                   _createKSSpectrum(std::move(sValues), "S"),
                   std::move(kTrue),
                   std::move(sTrue),
                   displayRgb,
                   std::move(opacity),
                   std::move(tintingStrength),
                   lab};
}

nlohmann::ordered_json Pigment::toJson() const {
    nlohmann::ordered_json json;
    json["name"] = name;
    json["pigment"] = pigmentCode;
    json["brand"] = brand;
    if (displayRgb) {
        // The colour is written as three clamped bytes, in the same form readDisplayRgb accepts.
        json["displayRgb"] = {channelByte(displayRgb->r), channelByte(displayRgb->g), channelByte(displayRgb->b)};
    }
    if (opacity) json["opacity"] = *opacity;
    if (tintingStrength) json["tintingStrength"] = *tintingStrength;
    // lab is always written as an array, even when it was read from the object form.
    if (lab) json["lab"] = {(*lab)[0], (*lab)[1], (*lab)[2]};
    json["K"] = K.ks();
    json["S"] = S.ks();
    if (kTrue) json["K_true"] = kTrue->ks();
    if (sTrue) json["S_true"] = sTrue->ks();
    return json;
}

}  // namespace hueloom::color_science
