#include "imaging/area_reduction.h"

#include <algorithm>
#include <vector>

#include "common/errors.h"
#include "common/rounding.h"
#include "common/parallel.h"

namespace hueloom::imaging {

namespace {

// A result row sums a whole band of source rows, so a few rows make enough work.
constexpr std::size_t kRowsPerThread = 4;
void validate(const PixelBuffer& source, ImageSize target) {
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

Span span(int i, int source, int target) {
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
std::uint8_t roundedRatio(std::uint64_t numerator, std::uint64_t denominator) {
    return static_cast<std::uint8_t>((2 * numerator + denominator) / (2 * denominator));
}

void writeBlock(const BlockSums& sums, std::uint8_t* out) {
    if (sums.alpha == 0) {
        std::fill(out, out + kBytesPerPixel, std::uint8_t{0});
        return;
    }
    out[0] = roundedRatio(sums.r, sums.alpha);
    out[1] = roundedRatio(sums.g, sums.alpha);
    out[2] = roundedRatio(sums.b, sums.alpha);
    out[3] = roundedRatio(sums.alpha, sums.count);
}

}  // namespace

ImageSize fitLongerSide(ImageSize source, int maxSide) {
    if (std::max(source.width, source.height) <= maxSide) return source;
    auto scaled = [&](int side, int longer) {
        const double value = static_cast<double>(side) * maxSide / longer;
        return static_cast<int>(std::max<long long>(1, roundHalfAwayFromZero(value)));
    };
    if (source.width >= source.height) return {maxSide, scaled(source.height, source.width)};
    return {scaled(source.width, source.height), maxSide};
}

PixelBuffer reduceByAreaAverageLiteral(const PixelBuffer& source, ImageSize target) {
    validate(source, target);
    PixelBuffer result(target.width, target.height);
    for (int j = 0; j < target.height; ++j) {
        const Span rows = span(j, source.height, target.height);
        for (int i = 0; i < target.width; ++i) {
            const Span columns = span(i, source.width, target.width);
            BlockSums sums;
            for (int y = rows.first; y < rows.last; ++y) {
                for (int x = columns.first; x < columns.last; ++x) sums.add(source.pixel(x, y));
            }
            writeBlock(sums, result.pixel(i, j));
        }
    }
    return result;
}

PixelBuffer reduceByAreaAverage(const PixelBuffer& source, ImageSize target) {
    validate(source, target);
    PixelBuffer result(target.width, target.height);
    std::vector<Span> columns(static_cast<std::size_t>(target.width));
    for (int i = 0; i < target.width; ++i) columns[i] = span(i, source.width, target.width);
    // One result row at a time: its source rows are read front to back, each
    // pixel added to its block's sums, so memory is walked sequentially.
    parallelFor(static_cast<std::size_t>(target.height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        std::vector<BlockSums> sums(columns.size());
        for (std::size_t j = begin; j < end; ++j) {
            std::fill(sums.begin(), sums.end(), BlockSums{});
            const Span rows = span(static_cast<int>(j), source.height, target.height);
            for (int y = rows.first; y < rows.last; ++y) {
                const std::uint8_t* p = source.pixel(0, y);
                for (std::size_t i = 0; i < columns.size(); ++i) {
                    // Summed in a local: stores through sums[i] could alias the
                    // bytes read and would keep the sums out of registers.
                    BlockSums block = sums[i];
                    for (int x = columns[i].first; x < columns[i].last; ++x, p += kBytesPerPixel) block.add(p);
                    sums[i] = block;
                }
            }
            for (std::size_t i = 0; i < columns.size(); ++i) {
                writeBlock(sums[i], result.pixel(static_cast<int>(i), static_cast<int>(j)));
            }
        }
    });
    return result;
}

}  // namespace hueloom::imaging
