/*
 * Builds palettes out of catalogue codes and stores custom palettes as JSON. CustomPaletteData
 * goes to JSON with its creation time in whole milliseconds, and comes back through fromJson,
 * which checks presence, type and range before building the value. toPalette and _presetToPalette
 * resolve each code to a catalogue paint, then by exact name to a Pigment record, skipping codes
 * that do not resolve. createPalettePresets loads PaintData once and turns every built-in preset
 * into a Palette in preset order.
 */
#include "palette_mixer/palette.h"

#include "common/errors.h"
#include "common/log.h"

namespace hueloom::palette_mixer {

namespace {
// The range of instants a creation time may take, in milliseconds either side of 1970.
constexpr long long kMaxAbsoluteMilliseconds = 8'640'000'000'000'000LL;

// A linear search for the first exact, case-sensitive name match. It returns null when no pigment
// has that name. The pointer points into `pigments` and stays valid only while that vector is
// unchanged.
const Pigment* pigmentNamed(const std::vector<Pigment>& pigments, std::string_view name) {
    for (const auto& pigment : pigments) {
        if (pigment.name == name) return &pigment;
    }
    return nullptr;
}

// Throws FormatError naming the missing key. On success it returns a reference into `object`
// itself.
const nlohmann::json& requiredMember(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) throw FormatError(std::string("Custom palette lacks \"") + key + "\"");
    return *it;
}
}  // namespace

std::string Palette::toString() const {
    return "Palette(" + id + ", " + name + ", " + std::to_string(pigments.size()) + " pigments)";
}

std::string CustomPaletteData::toString() const {
    return "CustomPaletteData(" + id + ", " + name + ", " + std::to_string(paintCodes.size()) + " paints)";
}

// Now is floored to the microsecond resolution of PaletteTime. JSON keeps only milliseconds, so
// fromJson(toJson()) generally yields a time up to 999 µs earlier, and the two values then do not
// compare equal.
CustomPaletteData CustomPaletteData::create(std::string id, std::string name, std::vector<std::string> paintCodes) {
    const auto now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    return CustomPaletteData{std::move(id), std::move(name), std::move(paintCodes), now};
}

nlohmann::ordered_json CustomPaletteData::toJson() const {
    // floor, not truncation: a time 1500 µs before 1970 becomes -2 ms, where duration_cast would
    // give -1.
    const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(createdAt).time_since_epoch().count();
    return nlohmann::ordered_json{
        {"id", id}, {"name", name}, {"paintCodes", paintCodes}, {"createdAt", milliseconds}};
}

// All four keys are checked for presence before any type is checked, so a missing key is reported
// ahead of a wrongly typed one. Paint codes may be empty or repeated; they are kept as given.
CustomPaletteData CustomPaletteData::fromJson(const nlohmann::json& object) {
    if (!object.is_object()) throw FormatError("A custom palette must be a JSON object");
    const auto& id = requiredMember(object, "id");
    const auto& name = requiredMember(object, "name");
    const auto& codes = requiredMember(object, "paintCodes");
    const auto& created = requiredMember(object, "createdAt");
    if (!id.is_string()) throw FormatError("Custom palette \"id\" is not a string");
    if (!name.is_string()) throw FormatError("Custom palette \"name\" is not a string");
    if (!codes.is_array()) throw FormatError("Custom palette \"paintCodes\" is not an array");
    std::vector<std::string> paintCodes;
    for (const auto& code : codes) {
        if (!code.is_string()) throw FormatError("Custom palette paint code is not a string");
        paintCodes.push_back(code.get<std::string>());
    }
    // This accepts both signed and unsigned JSON integers; floating-point values such as 1.5 are
    // rejected.
    if (!created.is_number_integer()) throw FormatError("Custom palette \"createdAt\" is not an integer");
    long long milliseconds = 0;
    // Unsigned values are range-checked before the cast, because a value above the largest long
    // long would not fit once converted.
    if (created.is_number_unsigned()) {
        const auto value = created.get<unsigned long long>();
        if (value > static_cast<unsigned long long>(kMaxAbsoluteMilliseconds)) {
            throw FormatError("Custom palette \"createdAt\" is out of range");
        }
        milliseconds = static_cast<long long>(value);
    } else {
        milliseconds = created.get<long long>();
    }
    // The same bound applies to both signs, so 8 640 000 000 000 001 is rejected. The largest
    // allowed value times 1000 is 8.64e18, which is below the 9.22e18 maximum of a 64-bit count,
    // so the conversion to microseconds below fits.
    if (milliseconds > kMaxAbsoluteMilliseconds || milliseconds < -kMaxAbsoluteMilliseconds) {
        throw FormatError("Custom palette \"createdAt\" is out of range");
    }
    // Milliseconds convert implicitly and exactly to the microsecond PaletteTime, by multiplying
    // by 1000.
    const PaletteTime createdAt{std::chrono::milliseconds(milliseconds)};
    return CustomPaletteData{id.get<std::string>(), name.get<std::string>(), std::move(paintCodes), createdAt};
}

// The embedded catalogue is fetched on each call. The palette follows the user's code order, and a
// repeated code adds its pigment again. The result can hold fewer pigments than there are codes.
Palette CustomPaletteData::toPalette(const std::vector<Pigment>& pigments) const {
    const auto& catalogue = PaintCatalog::loadEmbedded();
    Palette palette{id, name, {}};
    for (const auto& code : paintCodes) {
        const PaintColor* paint = PaintCatalog::findByCode(catalogue, code);
        if (paint == nullptr) {
            log::write("Warning: Paint not found for code: " + code);
            continue;
        }
        const Pigment* pigment = pigmentNamed(pigments, paint->name);
        if (pigment == nullptr) {
            log::write("Warning: Pigment not found for paint: " + paint->name);
            continue;
        }
        palette.pigments.push_back(*pigment);
    }
    return palette;
}

// Built on the first call and kept for the program's life. The string_view id and name refer to
// string literals, so they never dangle.
const std::vector<PalettePreset>& palettePresets() {
    static const std::vector<PalettePreset> presets = {
        {{"101", "119", "504", "129"}, "zorn", "Zorn"},
        {{"103", "129", "218", "502", "504", "302", "113", "506", "511", "121"}, "merrows", "Merrow's Palette"},
        {{"102", "129", "402", "401", "504", "310", "113", "231"}, "limited", "Limited"},
        {{"102", "129", "118", "133", "120", "125", "121", "126", "223", "134"}, "earth", "Earth"},
        {{"102", "129", "118", "125", "504", "122", "311", "113"}, "portrait", "Portrait"},
        {{"102", "129", "119", "505", "116", "217", "125", "113"}, "landscape", "Landscape"},
        {{"102", "129", "401", "402", "502", "247", "505", "113", "116"}, "impressionist", "Impressionist"},
    };
    return presets;
}

// One PaintData grouping is loaded and shared by every preset instead of being rebuilt per preset.
// Each palette takes its preset's id.
std::vector<Palette> createPalettePresets(const std::vector<Pigment>& pigments) {
    const PaintData paintData = PaintData::load();
    std::vector<Palette> palettes;
    for (const auto& preset : palettePresets()) {
        palettes.push_back(_presetToPalette(preset.id, preset, paintData, pigments));
    }
    return palettes;
}

// Looks codes up through the given PaintData rather than the catalogue directly. The id comes from
// the caller, not from the preset.
Palette _presetToPalette(std::string_view id, const PalettePreset& preset, const PaintData& paintData,
                         const std::vector<Pigment>& pigments) {
    Palette palette{std::string(id), std::string(preset.name), {}};
    for (const auto& code : preset.codes) {
        const PaintColor* paint = paintData.findByCode(code);
        if (paint == nullptr) continue;
        if (const Pigment* pigment = pigmentNamed(pigments, paint->name)) palette.pigments.push_back(*pigment);
    }
    return palette;
}

}  // namespace hueloom::palette_mixer
