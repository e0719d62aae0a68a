#include "imaging/area_reduction.h"

#include <algorithm>
#include <vector>

#include "common/parallel.h"
#include "common/rounding.h"
#include "imaging/area_blocks.h"

namespace hueloom::imaging {

using area_detail::BlockSums;
using area_detail::Span;
using area_detail::span;
using area_detail::validate;
using area_detail::writeBlock;

namespace {
// A result row sums a whole band of source rows, so a few rows make enough work.
constexpr std::size_t kRowsPerThread = 4;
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
