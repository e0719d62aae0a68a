#pragma once
// The K and S spectra of catalogue paints in the form the Kubelka–Munk model
// takes, for callers that mix paints by catalogue code (e.g. making training
// data for the mixing network).
#include <map>
#include <string>

#include "color_science/pigment.h"
#include "spectral/kubelka_munk.h"

namespace hueloom::spectral {

struct PaintSpectra {
    Spectrum81 K{};
    Spectrum81 S{};
};

PaintSpectra spectraOf(const color_science::Pigment& pigment);

// Every catalogue paint that has pigment data in the shipped Aldermoor file,
// by catalogue code (paints are matched to pigments by name).
std::map<std::string, PaintSpectra> catalogueSpectra();

}  // namespace hueloom::spectral
