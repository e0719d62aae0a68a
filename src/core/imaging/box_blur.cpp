/*
 * Blurs RGBA bytes in two passes, each split over rows by parallelFor: rows are blurred into a
 * scratch buffer, then the columns of that buffer are blurred into the result. Both passes slide a
 * WindowSum of opaque pixels, adding the entering pixel and removing the leaving one, and
 * writeMean turns the sums into integer means through one shared Divider table.
 */
#include "imaging/box_blur.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/errors.h"
#include "common/parallel.h"
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

namespace {

// Running sums of one window: R, G, B of the opaque pixels and their number.
struct WindowSum {
    std::uint32_t r = 0, g = 0, b = 0, count = 0;

    void add(const std::uint8_t* pixel) {
        // Multiplying by 0 or 1 keeps a transparent pixel out of the sums without a branch; remove
        // uses the same test, so each removal undoes exactly one earlier add.
        const std::uint32_t opaque = pixel[kAlphaOffset] != 0 ? 1 : 0;
        r += pixel[0] * opaque;
        g += pixel[1] * opaque;
        b += pixel[2] * opaque;
        count += opaque;
    }
    void remove(const std::uint8_t* pixel) {
        const std::uint32_t opaque = pixel[kAlphaOffset] != 0 ? 1 : 0;
        r -= pixel[0] * opaque;
        g -= pixel[1] * opaque;
        b -= pixel[2] * opaque;
        count -= opaque;
    }
};

// The widest window is 2 × 10 + 1 pixels in the application; larger radii
// fall back to plain division.
constexpr std::uint32_t kMaxTableDivisor = 64;
constexpr int kReciprocalShift = 32;

// floor(n / d) as a multiplication: exact for n < 2^18 and d ≤ 64, since the
// rounding error of the reciprocal stays below 1 / d.
struct Divider {
    std::array<std::uint64_t, kMaxTableDivisor + 1> reciprocal{};
    Divider() {
        for (std::uint32_t d = 1; d <= kMaxTableDivisor; ++d) {
            // The reciprocal is 2^32 / d rounded up: for d = 3 it is 1431655766, and 765 times
            // that, shifted right by 32, gives 255, the floor of 765 / 3.
            reciprocal[d] = ((std::uint64_t{1} << kReciprocalShift) + d - 1) / d;
        }
    }
    std::uint8_t operator()(std::uint32_t n, std::uint32_t d) const {
        if (d > kMaxTableDivisor) return static_cast<std::uint8_t>(n / d);
        return static_cast<std::uint8_t>((n * reciprocal[d]) >> kReciprocalShift);
    }
};

const Divider& divider() {
    static const Divider instance;
    return instance;
}

void writeMean(std::uint8_t* out, const std::uint8_t* own, const WindowSum& sum) {
    if (own[kAlphaOffset] == 0) {
        std::memcpy(out, own, kBytesPerPixel);
        return;
    }
    // The pixel itself is opaque and lies inside its own window, so count is at least 1 here.
    const Divider& divide = divider();
    out[0] = divide(sum.r, sum.count);
    out[1] = divide(sum.g, sum.count);
    out[2] = divide(sum.b, sum.count);
    out[3] = own[kAlphaOffset];
}

// One row: the window slides along x, positions clamped into the row.
void blurRow(const std::uint8_t* in, std::uint8_t* out, int width, int radius) {
    // Clamping repeats the edge pixel: with radius 1 at x = 0 the window holds pixel 0 twice and
    // pixel 1 once.
    auto at = [&](int x) { return in + static_cast<std::size_t>(std::clamp(x, 0, width - 1)) * kBytesPerPixel; };
    WindowSum sum;
    for (int dx = -radius; dx <= radius; ++dx) sum.add(at(dx));
    for (int x = 0; x < width; ++x) {
        writeMean(out + static_cast<std::size_t>(x) * kBytesPerPixel, at(x), sum);
        // After x is written the window moves to x + 1: position x - radius leaves and x + radius
        // + 1 enters, so each step costs two updates whatever the radius.
        sum.remove(at(x - radius));
        sum.add(at(x + radius + 1));
    }
}

// Rows [first, last) of the vertical pass: one window per column slides down.
void blurColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height, int radius, int first, int last) {
    const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
    auto row = [&](int y) { return in + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * stride; };
    // One window per column, all advanced together, so each scratch row is read front to back.
    std::vector<WindowSum> sums(static_cast<std::size_t>(width));
    // Each block of rows starts its windows afresh at its own first row, so blocks on different
    // threads share no state.
    for (int dy = -radius; dy <= radius; ++dy) {
        const std::uint8_t* source = row(first + dy);
        for (int x = 0; x < width; ++x) sums[static_cast<std::size_t>(x)].add(source + x * kBytesPerPixel);
    }
    for (int y = first; y < last; ++y) {
        const std::uint8_t* own = row(y);
        const std::uint8_t* leaving = row(y - radius);
        const std::uint8_t* entering = row(y + radius + 1);
        std::uint8_t* target = out + static_cast<std::size_t>(y) * stride;
        for (int x = 0; x < width; ++x) {
            const std::size_t offset = static_cast<std::size_t>(x) * kBytesPerPixel;
            WindowSum& sum = sums[static_cast<std::size_t>(x)];
            writeMean(target + offset, own + offset, sum);
            sum.remove(leaving + offset);
            sum.add(entering + offset);
        }
    }
}

constexpr std::size_t kRowsPerThread = 64;

}  // namespace

std::vector<std::uint8_t> boxBlurOpaque(std::span<const std::uint8_t> data, int width, int height, int radius) {
    if (radius < 0) throw InvalidArgumentError("radius", radius, "must be non-negative");
    if (width < 0 || height < 0 ||
        data.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel) {
        throw InvalidArgumentError("data", static_cast<double>(data.size()), "must hold width x height x 4 bytes");
    }
    std::vector<std::uint8_t> horizontal(data.size()), result(data.size());
    // A width or height of 0 ends here, which keeps clamp from getting an upper bound (width - 1
    // or height - 1) below 0.
    if (data.empty()) return result;
    const std::size_t stride = static_cast<std::size_t>(width) * kBytesPerPixel;
    parallelFor(static_cast<std::size_t>(height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        for (std::size_t y = begin; y < end; ++y) {
            blurRow(data.data() + y * stride, horizontal.data() + y * stride, width, radius);
        }
    });
    // The vertical pass reads rows beyond its own block, so it starts only after the first
    // parallelFor has returned with every horizontal row written.
    parallelFor(static_cast<std::size_t>(height), kRowsPerThread, [&](std::size_t begin, std::size_t end) {
        blurColumns(horizontal.data(), result.data(), width, height, radius, static_cast<int>(begin),
                    static_cast<int>(end));
    });
    return result;
}

}  // namespace hueloom::imaging
