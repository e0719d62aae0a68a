#pragma once
// One run of a pixel filter (notan, quantization, cutout, geometric cutout,
// and the palette's reach and preview),
// the work the main screen does in the background for every change of the
// filter settings: the core filter on the source pixels, and the displayable
// image of its output made on the same worker, so the interface thread only
// swaps pictures.
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "imaging/image_loader.h"
#include "palette_mixer/prepared_mixes.h"
#include "screens/image_filter_state.h"

namespace hueloom::app {

// What a run filters: the shown picture's pixels (the paint-range copy while
// that is on) and the number of the picture they belong to.
struct PixelFilterSource {
    imaging::SharedBytes data;
    int width = 0;
    int height = 0;
    std::uint64_t imageNumber = 0;
    // The selected palette's mixes, which the palette views measure against.
    std::shared_ptr<const palette_mixer::PreparedMixes> mixes;
};

struct PixelFilterOutput {
    imaging::SharedBytes data;
    int width = 0;  // the geometric cutout makes its own size
    int height = 0;
    QImage image;
    std::uint64_t imageNumber = 0;
    // Of a palette view: the share of the picture's pixels within ΔE 0.04 of
    // a mixture, the distance up to which the reach view shades nothing.
    std::optional<double> withinReach;
};

// Throws InvalidArgumentError for a state that is no pixel filter, a source
// without pixels, or a palette view without mixes.
PixelFilterOutput runPixelFilter(const ImageFilterState& state, const PixelFilterSource& source);

}  // namespace hueloom::app
