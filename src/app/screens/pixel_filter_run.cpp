#include "screens/pixel_filter_run.h"

#include "common/errors.h"
#include "imaging/artistic_filters.h"
#include "imaging/geometric_cutout.h"

namespace hueloom::app {

namespace {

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
        case ImageFilterType::geometricCutout: {
            imaging::GeometricCutoutMessage message;
            message.width = source.width;
            message.height = source.height;
            message.data = bytes;
            message.colors = state.geometricColors;
            message.edgeSimplicity = state.geometricEdgeSimplicity;
            return imaging::geometricCutoutFilter(message);
        }
        case ImageFilterType::none:
        case ImageFilterType::blur:
        case ImageFilterType::grayscale:
            break;
    }
    throw InvalidArgumentError("type", static_cast<double>(state.type), "not a pixel filter");
}

}  // namespace

PixelFilterOutput runPixelFilter(const ImageFilterState& state, const PixelFilterSource& source) {
    if (!source.data || source.width <= 0 || source.height <= 0) {
        throw InvalidArgumentError("width", source.width, "no picture to filter");
    }
    imaging::PixelBuffer filtered = filterPixels(state, source);
    PixelFilterOutput output;
    output.width = filtered.width;
    output.height = filtered.height;
    output.imageNumber = source.imageNumber;
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(filtered.bytes));
    output.image = QImage(bytes->data(), output.width, output.height, output.width * imaging::kBytesPerPixel,
                          QImage::Format_RGBA8888)
                       .copy();
    output.data = std::move(bytes);
    return output;
}

}  // namespace hueloom::app
