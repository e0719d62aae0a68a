/*
 * Collects the catalogue paints that have pigment spectra into parallel vectors of names, display
 * colours, and absorption and scattering spectra, all sharing one index per paint. mixtureOkLab
 * turns indices and weights into spectral mix components and returns the OkLab colour of the
 * Kubelka–Munk mixture.
 */
#include "ground_truth.h"

#include <stdexcept>

#include "palette_mixer/color_records.h"
#include "palette_mixer/paint_catalog.h"
#include "spectral/paint_spectra.h"

namespace hueloom::tools {

GroundTruth::GroundTruth() {
    const auto spectra = spectral::catalogueSpectra();
    for (const auto& paint : palette_mixer::PaintCatalog::loadEmbedded()) {
        const auto found = spectra.find(paint.code);
        // Skipped paints shift the indices, so a paint's index here can differ from its catalogue
        // position.
        if (found == spectra.end()) continue;  // no pigment data: nothing to learn from
        absorption_.push_back(found->second.K);
        scattering_.push_back(found->second.S);
        const auto rgb = palette_mixer::RgbColor::fromHex(paint.hex);
        names_.push_back(paint.name);
        displays_.push_back({rgb.r, rgb.g, rgb.b});
    }
    if (names_.empty()) throw std::runtime_error("no catalogue paint has pigment data");
}

std::array<double, 3> GroundTruth::mixtureOkLab(const std::vector<std::size_t>& paints,
                                                const std::vector<double>& weights) const {
    std::vector<spectral::MixComponent> components;
    // paints and weights must be the same length, and every index must be below paintCount();
    // operator[] checks neither.
    for (std::size_t k = 0; k < paints.size(); ++k) {
        components.push_back({absorption_[paints[k]], scattering_[paints[k]], weights[k]});
    }
    const auto oklab = spectral::mixColor(components).oklab;
    return {oklab.L, oklab.a, oklab.b};
}

}  // namespace hueloom::tools
