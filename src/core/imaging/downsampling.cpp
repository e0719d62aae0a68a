/*
 * Caps the longer side of a picture at kMaxLoadedSide and scales the other side by the same ratio,
 * so the picture keeps its shape.
 */
#include "imaging/downsampling.h"

#include <algorithm>

#include "common/rounding.h"

namespace hueloom::imaging {

ImageSize downsampledSize(ImageSize source) {
    if (source.width <= kMaxLoadedSide && source.height <= kMaxLoadedSide) return source;
    auto scaledSide = [](int side, int fromSide) {
        const double scaled = static_cast<double>(side) * kMaxLoadedSide / fromSide;
        // Take 4000 × 3000: the height becomes 3000 · 2048 / 4000 = 1536. A 10000 × 1 strip scales
        // its height to 0.2048, which rounds to 0, and max then raises it to 1.
        return static_cast<int>(std::max<long long>(1, roundHalfAwayFromZero(scaled)));
    };
    if (source.width > source.height) return {kMaxLoadedSide, scaledSide(source.height, source.width)};
    return {scaledSide(source.width, source.height), kMaxLoadedSide};
}

}  // namespace hueloom::imaging
