#pragma once
// Shrinks a picture that arrives a row (or a piece of a row) at a time, so a
// decoder never has to hold the whole source: each source pixel is added to
// the output pixel whose area it falls in, and each output pixel is the mean
// of its pixels, weighted by alpha (as premultiplied scaling does), the alpha
// itself a plain mean. Pixels may arrive in any order (interlaced files send
// their rows in passes). When the output is as large as the source, the
// pixels are kept exactly, transparent colours included.
#include <cstdint>
#include <vector>

#include "imaging/downsampling.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

class RowReducer {
public:
    // Throws std::invalid_argument for empty sizes, an output larger than the
    // source, or one so much smaller that its 32-bit sums could overflow
    // (never for the 2048 cap of pictures within the source limits).
    RowReducer(ImageSize source, ImageSize output);

    // Adds count RGBA pixels of source row y, starting at column x and then
    // every step columns (step 1: a run of neighbours).
    void addPixels(int y, int x, int step, const std::uint8_t* rgba, int count);
    void addRow(int y, const std::uint8_t* rgba) { addPixels(y, 0, 1, rgba, source_.width); }

    // The output picture; pixels never added are transparent black.
    PixelBuffer finish();

    ImageSize source() const noexcept { return source_; }
    ImageSize output() const noexcept { return output_; }

private:
    struct Sums {
        std::uint32_t alpha = 0, red = 0, green = 0, blue = 0, count = 0;
    };
    ImageSize source_;
    ImageSize output_;
    bool exact_;
    PixelBuffer exactPixels_;
    std::vector<Sums> sums_;
    std::vector<int> outputColumn_;  // source column → output column
};

}  // namespace hueloom::imaging
