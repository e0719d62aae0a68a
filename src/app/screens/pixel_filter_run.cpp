/*
 * Runs one pixel filter on a picture's bytes and wraps the result for display. runPixelFilter
 * checks that the source has pixels. It then sends the palette views (reach and preview) to
 * paletteView, which measures the picture against the palette's mixes once and builds either view
 * from that measure. Every other filter goes to filterPixels, which picks the filter by its type.
 * The resulting bytes move into a shared buffer, and the output image is a deep copy of them.
 */
#include "screens/pixel_filter_run.h"

#include "common/errors.h"
#include "imaging/artistic_filters.h"
#include "imaging/geometric_cutout.h"
#include "palette_mixer/mixture_index.h"
#include "palette_mixer/palette_reach.h"
#include "palette_mixer/shipped_mixer.h"

namespace hueloom::app {

namespace {

namespace pm = palette_mixer;

// A filter's pixels plus, for palette views only, the share within reach; every other filter
// leaves withinReach empty.
struct Filtered {
    imaging::PixelBuffer pixels;
    std::optional<double> withinReach;
};

// The reach is measured on the pixels shown; both views come from the same measure.
Filtered paletteView(ImageFilterType type, const PixelFilterSource& source) {
    // A null or empty mix set leaves nothing to measure against, so it is rejected before the
    // index is built.
    if (!source.mixes || source.mixes->size() == 0) {
        throw InvalidArgumentError("mixes", 0, "the palette has no mixes yet");
    }
    const imaging::PixelBuffer picture(*source.data, source.width, source.height);
    const auto index = pm::MixtureIndex::of(*source.mixes);
    const auto reach = pm::measureReach(picture, *source.mixes, index, pm::shippedMixer());
    Filtered filtered;
    // Both palette views use the same reach measure; they differ only in how they render it.
    filtered.pixels = type == ImageFilterType::paletteReach ? pm::shadeOutOfReach(picture, reach)
                                                            : pm::palettePreview(picture, reach);
    // within04 becomes withinReach for either palette view.
    filtered.withinReach = reach.within04;
    return filtered;
}

// Handles only the non-palette pixel filters. The palette views, none, blur and grayscale leave
// the switch and reach the throw below.
imaging::PixelBuffer filterPixels(const ImageFilterState& state, const PixelFilterSource& source) {
    const auto& bytes = *source.data;
    switch (state.type) {
        case ImageFilterType::notan:
            return {imaging::notanFilter(bytes, state.notanThreshold), source.width, source.height};
        case ImageFilterType::quantization:
            return {imaging::quantizationFilter(bytes, state.quantizationColors), source.width, source.height};
        case ImageFilterType::cutout:
            return {imaging::cutoutFilter(bytes, source.width, source.height, state.cutoutColors,
                                          state.cutoutEdgeSimplicity),
                    source.width, source.height};
        // The geometric cutout returns a whole buffer with its own size, so the output takes its
        // width and height from the filtered buffer, not from the source.
        case ImageFilterType::geometricCutout: {
            imaging::GeometricCutoutMessage message;
            message.width = source.width;
            message.height = source.height;
            message.data = bytes;
            message.colors = state.geometricColors;
            message.edgeSimplicity = state.geometricEdgeSimplicity;
            return imaging::geometricCutoutFilter(message);
        }
        case ImageFilterType::paletteReach:
        case ImageFilterType::palettePreview:
        case ImageFilterType::none:
        case ImageFilterType::blur:
        case ImageFilterType::grayscale:
            break;
    }
    throw InvalidArgumentError("type", static_cast<double>(state.type), "not a pixel filter");
}

}  // namespace

PixelFilterOutput runPixelFilter(const ImageFilterState& state, const PixelFilterSource& source) {
    // A null data pointer or a non-positive size is rejected here, before either path dereferences
    // source.data.
    if (!source.data || source.width <= 0 || source.height <= 0) {
        throw InvalidArgumentError("width", source.width, "no picture to filter");
    }
    Filtered run = isPaletteView(state.type) ? paletteView(state.type, source)
                                             : Filtered{filterPixels(state, source), std::nullopt};
    imaging::PixelBuffer& filtered = run.pixels;
    PixelFilterOutput output;
    output.withinReach = run.withinReach;
    output.width = filtered.width;
    output.height = filtered.height;
    output.imageNumber = source.imageNumber;
    // The filtered bytes move into a shared const buffer, so the output carries them on without
    // copying them again.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(filtered.bytes));
    // The row stride is width times kBytesPerPixel, for tightly packed RGBA8888 rows. copy() gives
    // the image its own pixels instead of a view into bytes.
    output.image = QImage(bytes->data(), output.width, output.height, output.width * imaging::kBytesPerPixel,
                          QImage::Format_RGBA8888)
                       .copy();
    output.data = std::move(bytes);
    return output;
}

}  // namespace hueloom::app
