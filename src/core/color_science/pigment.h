#pragma once
// A paint of a brand with its absorption (K) and scattering (S) spectra, as
// shipped in the brand's pigment data file. Matched to catalogue paints by name.
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "color_science/color_records.h"
#include "color_science/spectrum.h"

namespace hueloom::color_science {

struct Pigment {
    std::string name;         // equal to the catalogue paint's name
    std::string pigmentCode;  // Colour Index code(s), e.g. "PB15:3, PW6"
    std::string brand;
    KSSpectrum K;
    KSSpectrum S;
    std::optional<KSSpectrum> kTrue;
    std::optional<KSSpectrum> sTrue;
    std::optional<SrgbColor> displayRgb;
    std::optional<std::string> opacity;
    std::optional<std::string> tintingStrength;
    std::optional<std::array<double, 3>> lab;  // L*, a*, b*

    bool operator==(const Pigment&) const = default;

    // Reads one pigment object. Throws FormatError with the messages of the
    // data format ("Missing or invalid \"name\" field", ...) for a required
    // field that is absent or of the wrong kind, and for a spectrum that is
    // not 81 non-negative numbers; optional fields of an unknown form are
    // left out.
    static Pigment fromJson(const nlohmann::json& object);
    // "name", "pigment", "brand", then "displayRgb", "opacity",
    // "tintingStrength", "lab" when present, "K", "S", and "K_true", "S_true"
    // when present.
    nlohmann::ordered_json toJson() const;
};

}  // namespace hueloom::color_science
