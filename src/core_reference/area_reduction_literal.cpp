/*
 * Reduces an image by averaging, for each target pixel, its block of source pixels, summing every
 * block directly in nested loops on one thread.
 */
#include "core_reference/area_reduction_literal.h"

#include "imaging/area_blocks.h"

namespace hueloom::imaging {

using area_detail::BlockSums;
using area_detail::Span;
using area_detail::span;
using area_detail::validate;
using area_detail::writeBlock;

PixelBuffer reduceByAreaAverageLiteral(const PixelBuffer& source, ImageSize target) {
    validate(source, target);
    PixelBuffer result(target.width, target.height);
    for (int j = 0; j < target.height; ++j) {
        // The row span depends only on j, so it is computed once per output row. It is half-open:
        // rows first up to, but not including, last feed row j.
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

}  // namespace hueloom::imaging
