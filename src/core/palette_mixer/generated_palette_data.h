#pragma once
// The stored result of one generation run of a palette, with the signature of
// the inputs it was made from so that it is reused only for the same paints
// and settings.
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "palette_mixer/generation_options.h"
#include "palette_mixer/mixed_color.h"

namespace hueloom::palette_mixer {

struct GeneratedPaletteData {
    std::string signature;
    std::chrono::system_clock::time_point generatedAt;
    std::vector<MixedColor> mixes;  // in generation order

    // "v3_" + the codes sorted as text and joined with "," + "_s" + steps +
    // "_t" + includeTertiary + "_q" + includeQuaternary (each "true" or
    // "false"). `steps` is the setting as read, before any clamping. Cache
    // files store this text: it must not change for the same inputs.
    static std::string createSignature(std::vector<std::string> paintCodes, const GenerationOptions& options);

    // {"signature", "generatedAt" (integer milliseconds since 1970, rounded
    // down), "mixes"}. Reading requires the three keys with those types and
    // throws FormatError otherwise; other keys are ignored.
    nlohmann::ordered_json toJson() const;
    static GeneratedPaletteData fromJson(const nlohmann::ordered_json& json);
};

}  // namespace hueloom::palette_mixer
