/*
 * Shrinks a picture that arrives in pieces by summing each source pixel into one output cell. The
 * constructor checks the sizes and that 32-bit sums cannot overflow. It then sets up either an
 * exact copy buffer, when the sizes match, or a grid of per-cell sums with a table from source
 * column to output column. addPixels copies into the buffer or adds into the sums. finish turns
 * the sums into colour means weighted by alpha and a plain mean of alpha.
 */
#include "imaging/row_reducer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <stdexcept>

namespace hueloom::imaging {

namespace {

bool isEmpty(ImageSize size) { return size.width <= 0 || size.height <= 0; }

// The output cell source index i falls into when n source cells share m
// output cells evenly.
int cellOf(long long i, long long n, long long m) { return static_cast<int>(i * m / n); }

// The most source pixels one output pixel can gather.
long long cellArea(ImageSize source, ImageSize output) {
    // ceil(source/output) is the most source columns cellOf puts in one cell; the extra 1 adds
    // slack to the bound.
    const long long columns = (source.width + output.width - 1) / output.width + 1;
    const long long rows = (source.height + output.height - 1) / output.height + 1;
    return columns * rows;
}

// The largest amount one pixel adds to a colour sum: 255 colour times 255 alpha.
constexpr long long kMaxPremultipliedSample = 255LL * 255;

// Rounds to nearest, halves up: a sum of 5 over 2 gives 3. Callers must pass a nonzero count.
std::uint8_t roundedMean(std::uint64_t sum, std::uint64_t count) {
    return static_cast<std::uint8_t>((sum + count / 2) / count);
}

}  // namespace

RowReducer::RowReducer(ImageSize source, ImageSize output)
    : source_(source), output_(output), exact_(source == output) {
    if (isEmpty(source) || isEmpty(output) || output.width > source.width || output.height > source.height) {
        throw std::invalid_argument("RowReducer: the output must be a non-empty size within the source's");
    }
    // Shrinking 4096x4096 to 1x1 gives 4097² × 65025, far above 2³², so it throws.
    if (cellArea(source, output) * kMaxPremultipliedSample > std::numeric_limits<std::uint32_t>::max()) {
        throw std::invalid_argument("RowReducer: the output is too small for 32-bit sums");
    }
    if (exact_) {
        exactPixels_ = PixelBuffer(output.width, output.height);
        return;
    }
    sums_.resize(static_cast<std::size_t>(output.width) * static_cast<std::size_t>(output.height));
    outputColumn_.resize(static_cast<std::size_t>(source.width));
    for (int x = 0; x < source.width; ++x) outputColumn_[x] = cellOf(x, source.width, output.width);
}

void RowReducer::addPixels(int y, int x, int step, const std::uint8_t* rgba, int count) {
    // A decoder's row outside the declared size is ignored rather than trusted.
    if (y < 0 || y >= source_.height || x < 0 || step < 1 || count <= 0) return;
    // last is computed in long long. The count is trimmed so the last column stays inside the
    // width. For example, width 10, x 3, step 4 and count 5 keep count 2, which covers columns 3
    // and 7.
    const long long last = x + static_cast<long long>(step) * (count - 1);
    if (last >= source_.width) count = static_cast<int>((source_.width - 1 - x) / step) + 1;
    if (exact_) {
        if (step == 1) {
            std::memcpy(exactPixels_.pixel(x, y), rgba, static_cast<std::size_t>(count) * kBytesPerPixel);
            return;
        }
        for (int i = 0; i < count; ++i) std::memcpy(exactPixels_.pixel(x + i * step, y), rgba + i * kBytesPerPixel, kBytesPerPixel);
        return;
    }
    Sums* row = sums_.data() + static_cast<std::size_t>(cellOf(y, source_.height, output_.height)) * output_.width;
    for (int i = 0; i < count; ++i, rgba += kBytesPerPixel) {
        Sums& cell = row[outputColumn_[x + i * step]];
        // Colour is weighted by alpha, but every pixel counts toward the alpha mean. One opaque
        // red pixel and one transparent pixel in a cell give red 255 and alpha (255+1)/2 = 128.
        const std::uint32_t alpha = rgba[kAlphaOffset];
        cell.alpha += alpha;
        cell.red += rgba[0] * alpha;
        cell.green += rgba[1] * alpha;
        cell.blue += rgba[2] * alpha;
        ++cell.count;
    }
}

PixelBuffer RowReducer::finish() {
    if (exact_) return std::move(exactPixels_);
    PixelBuffer result(output_.width, output_.height);
    for (std::size_t i = 0; i < sums_.size(); ++i) {
        const Sums& cell = sums_[i];
        std::uint8_t* out = result.bytes.data() + i * kBytesPerPixel;
        // Zero alpha leaves the fresh buffer's zero bytes, so the cell ends up transparent black.
        if (cell.alpha == 0) continue;  // nothing visible fell here
        out[0] = roundedMean(cell.red, cell.alpha);
        out[1] = roundedMean(cell.green, cell.alpha);
        out[2] = roundedMean(cell.blue, cell.alpha);
        out[kAlphaOffset] = roundedMean(cell.alpha, cell.count);
    }
    sums_ = {};
    return result;
}

}  // namespace hueloom::imaging
