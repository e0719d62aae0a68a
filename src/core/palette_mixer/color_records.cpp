/*
 * Formats the colour records as text, reads and writes L*a*b* as JSON, and converts 8-bit RGB to
 * and from "#RRGGBB". Every malformed input is reported as FormatError, carrying the offending
 * text or key. The anonymous helpers do the shared work: three-number formatting, checked JSON
 * number lookup and single hex-digit decoding.
 */
#include "palette_mixer/color_records.h"

#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "common/number_format.h"

namespace hueloom::palette_mixer {

namespace {
// The prefix carries the opening parenthesis, and the closing one is added here. Reals go through
// formatNumber; the integer variant below uses std::to_string.
std::string threeReals(const char* prefix, double p, double q, double r) {
    return std::string(prefix) + formatNumber(p) + ", " + formatNumber(q) + ", " + formatNumber(r) + ")";
}

std::string threeInts(const char* prefix, int p, int q, int r) {
    return std::string(prefix) + std::to_string(p) + ", " + std::to_string(q) + ", " + std::to_string(r) + ")";
}

// A non-object is rejected before any key is looked up. Integers pass is_number and are widened to
// double, so {"L": 50} reads as 50.0.
double readNumber(const nlohmann::json& json, const char* key) {
    if (!json.is_object()) throw FormatError("Expected a Lab object");
    auto it = json.find(key);
    if (it == json.end() || !it->is_number()) {
        throw FormatError(std::string("Lab key \"") + key + "\" is missing or not a number");
    }
    return it->get<double>();
}

// Returns -1 for anything that is not a hex digit, which fromHex treats as an error. Lower and
// upper case both decode.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string LabColor::toString() const { return threeReals("LAB(", L, a, b); }
std::string XyzColor::toString() const { return threeReals("XYZ(", x, y, z); }
std::string OkLabColor::toString() const { return threeReals("OKLab(", L, a, b); }
std::string RgbColor::toString() const { return threeInts("RGB(", r, g, b); }

nlohmann::json LabColor::toJson() const { return nlohmann::json{{"L", L}, {"a", a}, {"b", b}}; }

LabColor LabColor::fromJson(const nlohmann::json& json) {
    return LabColor{readNumber(json, "L"), readNumber(json, "a"), readNumber(json, "b")};
}

// Each channel becomes two upper-case digits, high nibble first: RGB(255, 0, 16) gives "#FF0010".
std::string RgbColor::toHex() const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex = "#";
    for (int channel : {r, g, b}) {
        hex += kDigits[(channel >> 4) & 0xF];
        hex += kDigits[channel & 0xF];
    }
    return hex;
}

RgbColor RgbColor::fromHex(std::string_view text) {
    // Only the first "#" is removed, wherever it stands; characters past the
    // sixth are not read.
    std::string cleaned(text);
    if (auto hash = cleaned.find('#'); hash != std::string::npos) cleaned.erase(hash, 1);
    if (cleaned.size() < 6) throw FormatError("Invalid hex colour: \"" + std::string(text) + "\"");
    int channels[3];
    for (int i = 0; i < 3; ++i) {
        const int high = hexDigit(cleaned[2 * i]);
        const int low = hexDigit(cleaned[2 * i + 1]);
        if (high < 0 || low < 0) throw FormatError("Invalid hex colour: \"" + std::string(text) + "\"");
        // For example, "1a" gives 1 · 16 + 10 = 26.
        channels[i] = high * 16 + low;
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

}  // namespace hueloom::palette_mixer
