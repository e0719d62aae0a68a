#pragma once
// The block arithmetic of the area-average reduction, shared by
// reduceByAreaAverage and its literal reference
// (core_reference/area_reduction_literal.h) so the two add up the same way.
#include <algorithm>
#include <cstdint>

#include "common/errors.h"
#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging::area_detail {

inline void validate(const PixelBuffer& source, ImageSize target) {
    if (!source.hasConsistentSize() || source.width <= 0 || source.height <= 0) {
        throw InvalidArgumentError("source", static_cast<double>(source.bytes.size()), "must be a non-empty picture");
    }
    if (target.width < 1 || target.width > source.width) {
        throw InvalidArgumentError("width", target.width, "must be between 1 and the source width");
    }
    if (target.height < 1 || target.height > source.height) {
        throw InvalidArgumentError("height", target.height, "must be between 1 and the source height");
    }
}

// Source pixels [first, last) behind result pixel i along one axis.
struct Span {
    int first, last;
};

inline Span span(int i, int source, int target) {
    const auto at = [&](int k) {
        return static_cast<int>(static_cast<long long>(k) * source / target);
    };
    return {at(i), at(i + 1)};
}

// The sums of one block: alpha-weighted colour, alpha, pixel count.
struct BlockSums {
    std::uint64_t r = 0, g = 0, b = 0, alpha = 0, count = 0;

    void add(const std::uint8_t* p) {
        const std::uint64_t a = p[kAlphaOffset];
        r += p[0] * a;
        g += p[1] * a;
        b += p[2] * a;
        alpha += a;
        ++count;
    }
};

// Integer division rounded half up (all terms are non-negative).
inline std::uint8_t roundedRatio(std::uint64_t numerator, std::uint64_t denominator) {
    return static_cast<std::uint8_t>((2 * numerator + denominator) / (2 * denominator));
}

inline void writeBlock(const BlockSums& sums, std::uint8_t* out) {
    if (sums.alpha == 0) {
        std::fill(out, out + kBytesPerPixel, std::uint8_t{0});
        return;
    }
    out[0] = roundedRatio(sums.r, sums.alpha);
    out[1] = roundedRatio(sums.g, sums.alpha);
    out[2] = roundedRatio(sums.b, sums.alpha);
    out[3] = roundedRatio(sums.alpha, sums.count);
}

}  // namespace hueloom::imaging::area_detail
