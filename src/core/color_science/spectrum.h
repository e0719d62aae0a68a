#pragma once
// Sampled spectra of the pigment data: 81 samples, 380..780 nm every 5 nm.
#include <cstddef>
#include <string_view>
#include <vector>

namespace hueloom::color_science {

inline constexpr std::size_t kSpectrumLength = 81;

// A reflectance-like spectrum: exactly 81 samples, each within 0..1 (NaN passes).
class Spectrum {
public:
    // Throws InvalidArgumentError named "values.length" for a wrong count, or
    // "values[i]" for the first sample outside 0..1.
    explicit Spectrum(std::vector<double> values);
    virtual ~Spectrum() = default;

    const std::vector<double>& values() const { return values_; }
    bool operator==(const Spectrum& other) const { return values_ == other.values_; }

private:
    std::vector<double> values_;
};

class KSSpectrum;
// Builds an absorption or scattering spectrum, naming `fieldName` in its
// FormatError: "\"K\" must have exactly 81 values (got 80)" or
// "\"K_true[5]\" must be non-negative (got -0.1)".
KSSpectrum _createKSSpectrum(std::vector<double> values, std::string_view fieldName);

// An absorption (K) or scattering (S) spectrum: 81 non-negative reals with no
// upper bound, never modified. Made only by _createKSSpectrum.
class KSSpectrum : public Spectrum {
public:
    const std::vector<double>& ks() const { return ks_; }
    double operator[](std::size_t i) const { return ks_[i]; }
    bool operator==(const KSSpectrum& other) const { return ks_ == other.ks_; }

private:
    explicit KSSpectrum(std::vector<double> ks);
    friend KSSpectrum _createKSSpectrum(std::vector<double> values, std::string_view fieldName);

    std::vector<double> ks_;
};

}  // namespace hueloom::color_science
