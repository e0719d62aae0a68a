/*
 * Checks spectra when they are built. A plain Spectrum must hold exactly kSpectrumLength samples
 * within 0..1. A KSSpectrum hands its base a neutral placeholder of that length, so the base
 * checks always pass, and keeps its own unbounded values in ks_. _createKSSpectrum checks their
 * count and sign, throwing FormatError that names the field, before it calls the private
 * constructor.
 */
#include "color_science/spectrum.h"

#include <cmath>
#include <string>

#include "common/errors.h"
#include "common/number_format.h"

namespace hueloom::color_science {

namespace {
// The base samples of a K/S spectrum: any value that passes the 0..1 check.
constexpr double kNeutralSample = 0.5;
}  // namespace

Spectrum::Spectrum(std::vector<double> values) : values_(std::move(values)) {
    if (values_.size() != kSpectrumLength) {
        throw InvalidArgumentError("values.length", static_cast<double>(values_.size()),
                                   "must be exactly " + std::to_string(kSpectrumLength) + " (got " +
                                       std::to_string(values_.size()) + ")");
    }
    // Samples are checked in index order, so the first bad one is reported.
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // Written so that NaN passes.
        if (values_[i] < 0.0 || values_[i] > 1.0) {
            throw InvalidArgumentError("values[" + std::to_string(i) + "]", values_[i], "must be between 0.0 and 1.0");
        }
    }
}

KSSpectrum::KSSpectrum(std::vector<double> ks)
    : Spectrum(std::vector<double>(kSpectrumLength, kNeutralSample)), ks_(std::move(ks)) {}

KSSpectrum _createKSSpectrum(std::vector<double> values, std::string_view fieldName) {
    const std::string field(fieldName);
    if (values.size() != kSpectrumLength) {
        throw FormatError("\"" + field + "\" must have exactly " + std::to_string(kSpectrumLength) + " values (got " +
                          std::to_string(values.size()) + ")");
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        // NaN and +infinity compare false here, so both pass this check.
        if (values[i] < 0) {
            throw FormatError("\"" + field + "[" + std::to_string(i) + "]\" must be non-negative (got " +
                              formatNumber(values[i]) + ")");
        }
    }
    return KSSpectrum(std::move(values));
}

}  // namespace hueloom::color_science
