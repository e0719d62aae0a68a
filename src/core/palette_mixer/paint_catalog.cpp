/*
 * Turns catalogue JSON text into a list of PaintColor values and keeps one parsed copy of the
 * embedded catalogue for the process. loadEmbedded holds that copy in a function-local static.
 * parseJson() fetches the asset text and passes it to parseJson(text), which checks that the top
 * level is an array and converts each object through _paintFromJson. The required keys are read
 * through member and stringMember. Bad JSON, a missing key or a wrong type all end in FormatError,
 * so a catalogue is parsed whole or not at all.
 */
#include "palette_mixer/paint_catalog.h"

#include <nlohmann/json.hpp>

#include "common/assets.h"
#include "common/errors.h"

namespace hueloom::palette_mixer {

namespace {
// Every catalogue paint gets these fixed values, because the JSON carries neither field.
constexpr const char* kCatalogTinting = "moderate";
constexpr const char* kCatalogCategory = "other";

// Throws instead of returning a null result, so a missing key stops the whole parse and the
// message names that key.
const nlohmann::json& member(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw FormatError(std::string("Catalogue paint lacks \"") + key + "\"");
    return *it;
}

std::string stringMember(const nlohmann::json& object, const char* key) {
    const auto& value = member(object, key);
    // A number or null under a string key is reported as FormatError, not as a library type error.
    if (!value.is_string()) throw FormatError(std::string("Catalogue paint \"") + key + "\" is not a string");
    return value.get<std::string>();
}
}  // namespace

const PaintList& PaintCatalog::loadEmbedded() {
    // A function-local static: initialised once, thread-safe, and retried on
    // the next call if parsing throws.
    static const PaintList catalogue = parseJson();
    return catalogue;
}

PaintList PaintCatalog::parseJson() {
    const auto text = assets::findText(kAssetPath);
    if (!text) throw FormatError("The paint catalogue is missing from the application");
    return parseJson(*text);
}

PaintList PaintCatalog::parseJson(std::string_view text) {
    nlohmann::json document;
    try {
        // The library's parse error is rethrown as FormatError, so callers catch one exception
        // type.
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(std::string("Paint catalogue is not valid JSON: ") + error.what());
    }
    // Valid JSON whose top level is an object or a scalar is still rejected.
    if (!document.is_array()) throw FormatError("Paint catalogue must be a JSON array");
    PaintList paints;
    paints.reserve(document.size());
    for (const auto& element : document) {
        if (!element.is_object()) throw FormatError("Paint catalogue element is not an object");
        paints.push_back(_paintFromJson(element));
    }
    return paints;
}

PaintColor PaintCatalog::_paintFromJson(const nlohmann::json& object) {
    // "lab" is looked up before the string keys, so a paint that lacks both "lab" and "code" is
    // reported as lacking "lab".
    const auto& labJson = member(object, "lab");
    PaintColor paint;
    paint.code = stringMember(object, "code");
    paint.name = stringMember(object, "name");
    paint.hex = stringMember(object, "hex");
    // Reals are read as doubles, so an a* written as -0.0 stays negative zero.
    paint.lab = LabColor::fromJson(labJson);
    // An empty array is accepted and gives a paint with no pigments.
    const auto& pigments = member(object, "pigments");
    if (!pigments.is_array()) throw FormatError("Catalogue paint \"pigments\" is not an array");
    for (const auto& pigment : pigments) {
        if (!pigment.is_string()) throw FormatError("Catalogue paint pigment is not a string");
        paint.pigments.push_back(pigment.get<std::string>());
    }
    paint.tinting = kCatalogTinting;
    paint.category = kCatalogCategory;
    return paint;
}

// Linear scan: when codes repeat, the earliest wins. The pointer stays valid only while `paints`
// is neither destroyed nor resized.
const PaintColor* PaintCatalog::findByCode(const PaintList& paints, std::string_view code) {
    for (const auto& paint : paints) {
        if (paint.code == code) return &paint;
    }
    return nullptr;
}

}  // namespace hueloom::palette_mixer
