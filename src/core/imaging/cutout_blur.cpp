/*
 * Blurs RGBA images with a two-pass box filter that skips transparent pixels, in two forms that
 * give the same bytes. boxBlurLiteral clamps and divides tap by tap on one thread. boxBlur hands
 * rows to parallelBlocks, skips clamping away from the side edges, precomputes row pointers for
 * the vertical pass and replaces division with CountDivider's multiply. Both write the horizontal
 * pass into a scratch image and run the vertical pass over that scratch, so the second pass needs
 * every scratch row filled first.
 */
#include "imaging/cutout_blur.h"

#include <algorithm>

#include "imaging/parallel_rows.h"

namespace hueloom::imaging {

namespace {

constexpr int kAlpha = 3;

// Exact integer division by a window count through a multiply: with
// M = floor(2^32 / d) + 1, (n · M) >> 32 equals n / d whenever n · d < 2^32
// (the excess n · (M − 2^32 / d) / 2^32 then stays below 1 / d); our sums stay
// below 255 · (2r + 1) and d ≤ 2r + 1, far inside that for any radius a filter
// uses. A multiply costs a fraction of a division.
class CountDivider {
public:
    // Index d holds the multiplier for a count of d, so the table must be built with the largest
    // count divide will see. Entry 0 stays 0 and is never read, because every window counts at
    // least its own pixel. Example d = 3: M = 1431655766, and 7 · M >> 32 = 2 = 7 / 3.
    explicit CountDivider(int maxCount) : multiplier_(static_cast<std::size_t>(maxCount) + 1) {
        for (int d = 1; d <= maxCount; ++d) multiplier_[d] = (std::uint64_t{1} << 32) / static_cast<std::uint64_t>(d) + 1;
    }
    std::uint8_t divide(int sum, int count) const {
        return static_cast<std::uint8_t>((static_cast<std::uint64_t>(sum) * multiplier_[count]) >> 32);
    }

private:
    std::vector<std::uint64_t> multiplier_;
};

// One output pixel: tapAt(t) gives the t-th source pixel of the edge-clamped window.
template <typename TapAt>
inline void blurPixel(const std::uint8_t* own, int tapCount, TapAt&& tapAt, const CountDivider& divider,
                      std::uint8_t* out) {
    // A transparent pixel is copied through unchanged, colour bytes included.
    if (own[kAlpha] == 0) {
        std::copy(own, own + 4, out);
        return;
    }
    int sumR = 0, sumG = 0, sumB = 0, count = 0;
    // The own pixel is one of the taps and is opaque here, so count ends at least 1; an edge pixel
    // read several times through clamping counts each time.
    for (int t = 0; t < tapCount; ++t) {
        const std::uint8_t* p = tapAt(t);
        if (p[kAlpha] == 0) continue;
        sumR += p[0];
        sumG += p[1];
        sumB += p[2];
        ++count;
    }
    out[0] = divider.divide(sumR, count);
    out[1] = divider.divide(sumG, count);
    out[2] = divider.divide(sumB, count);
    out[3] = own[kAlpha];
}

}  // namespace

std::vector<std::uint8_t> boxBlurLiteral(const std::vector<std::uint8_t>& rgba, int width, int height, int radius) {
    std::vector<std::uint8_t> horizontal(rgba.size());
    std::vector<std::uint8_t> out(rgba.size());
    auto index = [width](int x, int y) { return (static_cast<std::size_t>(y) * width + x) * 4; };
    auto pass = [&](const std::vector<std::uint8_t>& src, std::vector<std::uint8_t>& dst, bool alongX) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::size_t own = index(x, y);
                if (src[own + 3] == 0) {
                    std::copy_n(src.begin() + own, 4, dst.begin() + own);
                    continue;
                }
                int sumR = 0, sumG = 0, sumB = 0, count = 0;
                for (int d = -radius; d <= radius; ++d) {
                    const std::size_t p = alongX ? index(std::clamp(x + d, 0, width - 1), y)
                                                 : index(x, std::clamp(y + d, 0, height - 1));
                    if (src[p + 3] == 0) continue;
                    sumR += src[p];
                    sumG += src[p + 1];
                    sumB += src[p + 2];
                    ++count;
                }
                // count is at least 1 because d = 0 reads the opaque own pixel.
                dst[own] = static_cast<std::uint8_t>(sumR / count);
                dst[own + 1] = static_cast<std::uint8_t>(sumG / count);
                dst[own + 2] = static_cast<std::uint8_t>(sumB / count);
                dst[own + 3] = src[own + 3];
            }
        }
    };
    // The vertical pass reads `horizontal`, where transparent pixels kept alpha 0, so they are
    // skipped in both directions.
    pass(rgba, horizontal, true);
    pass(horizontal, out, false);
    return out;
}

std::vector<std::uint8_t> boxBlur(const std::vector<std::uint8_t>& rgba, int width, int height, int radius) {
    std::vector<std::uint8_t> horizontal(rgba.size());
    std::vector<std::uint8_t> out(rgba.size());
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const int tapCount = 2 * radius + 1;
    const CountDivider divider(tapCount);
    parallelBlocks(static_cast<std::size_t>(height), [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            const std::uint8_t* row = rgba.data() + y * rowBytes;
            std::uint8_t* dst = horizontal.data() + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                // When the whole window lies in the row, tap t is plain pointer arithmetic from
                // the window's left end, and only pixels within radius of a side take the clamped
                // path. Example: width 10, radius 2 puts x = 2..7 inside.
                const bool inside = x >= radius && x + radius < width;
                const std::uint8_t* first = row + (x - radius) * 4;
                blurPixel(
                    row + x * 4, tapCount,
                    [&](int t) { return inside ? first + t * 4 : row + std::clamp(x + t - radius, 0, width - 1) * 4; },
                    divider, dst + x * 4);
            }
        }
    });
    // The vertical pass runs row by row too, over the 2r + 1 source rows side
    // by side, which keeps memory access sequential.
    parallelBlocks(static_cast<std::size_t>(height), [&](std::size_t begin, std::size_t end) {
        // One pointer per tap row, allocated once per block and refilled for each output row.
        std::vector<const std::uint8_t*> rows(static_cast<std::size_t>(tapCount));
        for (std::size_t y = begin; y < end; ++y) {
            for (int t = 0; t < tapCount; ++t) {
                // Rows past the top or bottom repeat the edge row: radius 1 and y = 0 give rows 0,
                // 0, 1, so row 0 carries two of the three taps.
                rows[t] = horizontal.data() + std::clamp(static_cast<int>(y) + t - radius, 0, height - 1) * rowBytes;
            }
            const std::uint8_t* own = horizontal.data() + y * rowBytes;
            std::uint8_t* dst = out.data() + y * rowBytes;
            for (int x = 0; x < width; ++x) {
                blurPixel(
                    own + x * 4, tapCount, [&](int t) { return rows[t] + x * 4; }, divider, dst + x * 4);
            }
        }
    });
    return out;
}

}  // namespace hueloom::imaging
