/*
 * Copies pigment K and S spectra into fixed 81-sample arrays and builds a map of them keyed by
 * catalogue code. catalogueSpectra loads the pigments and the embedded catalogue, then pairs them
 * by exact name.
 */
#include "spectral/paint_spectra.h"

#include <algorithm>

#include "color_science/pigment_loader.h"
#include "palette_mixer/paint_catalog.h"

namespace hueloom::spectral {

PaintSpectra spectraOf(const color_science::Pigment& pigment) {
    // Both spectra were validated to 81 samples when the pigment was read.
    PaintSpectra spectra;
    std::copy(pigment.K.ks().begin(), pigment.K.ks().end(), spectra.K.begin());
    std::copy(pigment.S.ks().begin(), pigment.S.ks().end(), spectra.S.begin());
    return spectra;
}

std::map<std::string, PaintSpectra> catalogueSpectra() {
    const auto pigments = color_science::loadPigments();
    std::map<std::string, PaintSpectra> byCode;
    for (const auto& paint : palette_mixer::PaintCatalog::loadEmbedded()) {
        // This is a linear search for each paint, and the first pigment with an equal name wins.
        // Paints with no such pigment are left out of the map.
        const auto match = std::find_if(pigments->begin(), pigments->end(),
                                        [&](const color_science::Pigment& p) { return p.name == paint.name; });
        // If two paints share a code, emplace keeps the first entry.
        if (match != pigments->end()) byCode.emplace(paint.code, spectraOf(*match));
    }
    return byCode;
}

}  // namespace hueloom::spectral
