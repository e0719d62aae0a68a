/*
 * Builds the cache signature of a generation run and moves GeneratedPaletteData to and from
 * ordered JSON. fromJson checks every required key's type and the time range before building
 * anything, then decodes each mix through MixedColor::fromJson. toJson writes keys in the order
 * signature, generatedAt, mixes.
 */
#include "palette_mixer/generated_palette_data.h"

#include <algorithm>

#include "common/errors.h"

namespace hueloom::palette_mixer {

namespace {
constexpr const char* kSignatureVersion = "v3";
}  // namespace

// The codes are taken by value and sorted here, so the caller's order is untouched and palettes
// listing the same paints in any order match. Codes {"B", "A"}, steps 5, tertiary on, quaternary
// off gives "v3_A,B_s5_ttrue_qfalse".
std::string GeneratedPaletteData::createSignature(std::vector<std::string> paintCodes,
                                                  const GenerationOptions& options) {
    std::sort(paintCodes.begin(), paintCodes.end());
    std::string signature = std::string(kSignatureVersion) + "_";
    for (std::size_t i = 0; i < paintCodes.size(); ++i) {
        if (i > 0) signature += ",";
        signature += paintCodes[i];
    }
    signature += "_s" + std::to_string(options.steps);
    signature += std::string("_t") + (options.includeTertiary ? "true" : "false");
    signature += std::string("_q") + (options.includeQuaternary ? "true" : "false");
    return signature;
}

nlohmann::ordered_json GeneratedPaletteData::toJson() const {
    using namespace std::chrono;
    nlohmann::ordered_json mixesJson = nlohmann::ordered_json::array();
    mixesJson.get_ref<nlohmann::ordered_json::array_t&>().reserve(mixes.size());
    for (const auto& mix : mixes) mixesJson.push_back(mix.toJson());
    nlohmann::ordered_json json;
    json["signature"] = signature;
    // floor, not truncation, so a time before 1970 rounds to the earlier millisecond.
    json["generatedAt"] = floor<milliseconds>(generatedAt.time_since_epoch()).count();
    json["mixes"] = std::move(mixesJson);
    return json;
}

GeneratedPaletteData GeneratedPaletteData::fromJson(const nlohmann::ordered_json& json) {
    using namespace std::chrono;
    if (!json.is_object()) throw FormatError("Generated palette data is not an object");
    auto signature = json.find("signature");
    auto generatedAt = json.find("generatedAt");
    auto mixes = json.find("mixes");
    if (signature == json.end() || !signature->is_string()) {
        throw FormatError("Generated palette data: \"signature\" is missing or not a string");
    }
    if (generatedAt == json.end() || !generatedAt->is_number_integer()) {
        throw FormatError("Generated palette data: \"generatedAt\" is missing or not an integer");
    }
    if (mixes == json.end() || !mixes->is_array()) {
        throw FormatError("Generated palette data: \"mixes\" is missing or not an array");
    }
    // The clock counts finer than milliseconds; a time it cannot hold is as
    // corrupt as a missing one.
    const auto limit = duration_cast<milliseconds>(system_clock::duration::max()).count();
    // limit is the largest millisecond count the clock's duration can hold. Unsigned values are
    // compared as unsigned so that huge ones are not wrapped negative first; signed ones are
    // checked against −limit.
    const bool fits = generatedAt->is_number_unsigned()
                          ? generatedAt->get<std::uint64_t>() <= static_cast<std::uint64_t>(limit)
                          : generatedAt->get<std::int64_t>() >= -limit;
    if (!fits) throw FormatError("Generated palette data: \"generatedAt\" is out of range");
    GeneratedPaletteData data;
    data.signature = signature->get<std::string>();
    // Safe to read as int64 here because the check above bounds it by limit.
    data.generatedAt = system_clock::time_point(milliseconds(generatedAt->get<std::int64_t>()));
    data.mixes.reserve(mixes->size());
    // Any bad mix throws out of MixedColor::fromJson, and no partial result is returned.
    for (const auto& mix : *mixes) data.mixes.push_back(MixedColor::fromJson(mix));
    return data;
}

}  // namespace hueloom::palette_mixer
