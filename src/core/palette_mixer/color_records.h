#pragma once
// Colour records of the paint side: CIE L*a*b* relative to D65 of the 2°
// observer, XYZ on 0..100, 8-bit RGB with its hex form, and OkLab.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace hueloom::palette_mixer {

struct LabColor {
    double L = 0, a = 0, b = 0;
    bool operator==(const LabColor&) const = default;
    std::string toString() const;  // "LAB(L, a, b)"

    // {"L", "a", "b"}; reading accepts integers or reals and throws FormatError
    // for a missing or non-numeric key.
    nlohmann::json toJson() const;
    static LabColor fromJson(const nlohmann::json& json);
};

struct XyzColor {
    double x = 0, y = 0, z = 0;
    bool operator==(const XyzColor&) const = default;
    std::string toString() const;  // "XYZ(x, y, z)"
};

struct RgbColor {
    int r = 0, g = 0, b = 0;
    bool operator==(const RgbColor&) const = default;
    std::string toString() const;  // "RGB(r, g, b)"

    // "#RRGGBB", upper case.
    std::string toHex() const;
    // Six hex digits after an optional leading "#"; throws FormatError otherwise.
    static RgbColor fromHex(std::string_view text);
};

struct OkLabColor {
    double L = 0, a = 0, b = 0;
    bool operator==(const OkLabColor&) const = default;
    std::string toString() const;  // "OKLab(L, a, b)"
};

}  // namespace hueloom::palette_mixer
