/*
 * Works out a smaller size that fits a side limit, and resamples RGBA pictures bilinearly.
 * resizeBilinear builds one tap table for columns and one for rows, each holding two source
 * indices and the weight of the higher one. It then blends each output pixel from four source
 * pixels, first across the row and then down the column, rounding every channel halves away from
 * zero.
 */
#include "imaging/resize.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/rounding.h"

namespace hueloom::imaging {

// Both sides use one scale. For example, 4000x3000 with maxSide 2048 gives a scale of 0.512 and a
// size of 2048x1536. The floor of 1 keeps a thin side from vanishing: 10000x3 with maxSide 100
// gives 0.03 for the short side, which rounds to 0 and becomes 1.
ImageSize fitWithin(ImageSize source, int maxSide) {
    const int longest = std::max(source.width, source.height);
    if (longest <= maxSide) return source;
    const double scale = static_cast<double>(maxSide) / longest;
    auto side = [scale](int length) {
        return static_cast<int>(std::max<long long>(1, roundHalfAwayFromZero(length * scale)));
    };
    return {side(source.width), side(source.height)};
}

namespace {
struct Tap {
    int low, high;
    double weight;  // of the high neighbour
};

// Where each target pixel centre falls on the source axis.
std::vector<Tap> taps(int sourceLength, int targetLength) {
    std::vector<Tap> result(static_cast<std::size_t>(targetLength));
    const double ratio = static_cast<double>(sourceLength) / targetLength;
    for (int i = 0; i < targetLength; ++i) {
        // Maps target centre i back onto the source axis. Shrinking 4 to 2 gives a ratio of 2, and
        // i=0 lands at 0.5: low 0, high 1, weight 0.5. Growing 2 to 4 gives i=0 at -0.25, which
        // the clamp pulls to 0 so no tap reads outside the source.
        const double position = std::clamp((i + 0.5) * ratio - 0.5, 0.0, sourceLength - 1.0);
        const int low = static_cast<int>(position);
        // At the last source pixel high is clamped to low and the weight is 0, so the edge pixel
        // is copied rather than blended with a pixel past the end.
        result[static_cast<std::size_t>(i)] = {low, std::min(low + 1, sourceLength - 1), position - low};
    }
    return result;
}
}  // namespace

PixelBuffer resizeBilinear(const PixelBuffer& source, int width, int height) {
    if (width <= 0) throw InvalidArgumentError("width", width, "must be positive");
    if (height <= 0) throw InvalidArgumentError("height", height, "must be positive");
    if (source.width <= 0 || source.height <= 0 || !source.hasConsistentSize()) {
        throw InvalidArgumentError("source", static_cast<double>(source.bytes.size()), "must be a non-empty picture");
    }
    const auto columns = taps(source.width, width);
    const auto rows = taps(source.height, height);
    PixelBuffer result(width, height);
    for (int y = 0; y < height; ++y) {
        const Tap& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x) {
            const Tap& column = columns[static_cast<std::size_t>(x)];
            const std::uint8_t* topLeft = source.pixel(column.low, row.low);
            const std::uint8_t* topRight = source.pixel(column.high, row.low);
            const std::uint8_t* bottomLeft = source.pixel(column.low, row.high);
            const std::uint8_t* bottomRight = source.pixel(column.high, row.high);
            std::uint8_t* out = result.pixel(x, y);
            for (int c = 0; c < kBytesPerPixel; ++c) {
                // The weights lie in [0, 1), so each blend stays between its two byte values and
                // the rounded result fits in uint8 without wrapping.
                const double top = topLeft[c] + (topRight[c] - topLeft[c]) * column.weight;
                const double bottom = bottomLeft[c] + (bottomRight[c] - bottomLeft[c]) * column.weight;
                out[c] = static_cast<std::uint8_t>(roundHalfAwayFromZero(top + (bottom - top) * row.weight));
            }
        }
    }
    return result;
}

}  // namespace hueloom::imaging
