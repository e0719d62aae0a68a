#pragma once
// The physical model the network learns: the catalogue paints with their
// pigment spectra, mixed by Kubelka–Munk.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "palette_mixer/neural/paint_mixer.h"
#include "spectral/kubelka_munk.h"

namespace hueloom::tools {

class GroundTruth {
public:
    // Every catalogue paint that has pigment data, in catalogue order.
    GroundTruth();

    std::size_t paintCount() const { return displays_.size(); }
    const std::string& name(std::size_t paint) const { return names_[paint]; }
    // The catalogue display colour: what the network is given for the paint.
    const palette_mixer::PaintRgb& display(std::size_t paint) const { return displays_[paint]; }

    // OkLab of the modelled mixture of `paints` in proportions `weights` (any scale).
    std::array<double, 3> mixtureOkLab(const std::vector<std::size_t>& paints, const std::vector<double>& weights) const;

private:
    std::vector<std::string> names_;
    std::vector<palette_mixer::PaintRgb> displays_;
    std::vector<spectral::Spectrum81> absorption_, scattering_;
};

}  // namespace hueloom::tools
