#include "imaging/drawn_effects.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
#include "common/parallel.h"
#include "common/rounding.h"

namespace hueloom::imaging {

namespace {

constexpr int kChannels = 4;
// Three standard deviations hold 99.7 % of the Gaussian's weight.
constexpr double kKernelReachInSigmas = 3.0;
constexpr double kLumaRed = 0.2126;
constexpr double kLumaGreen = 0.7152;
constexpr double kLumaBlue = 0.0722;

std::uint8_t toByte(double value) {
    return static_cast<std::uint8_t>(std::clamp<long long>(roundHalfAwayFromZero(value), 0, 255));
}

void checkBuffer(std::span<const std::uint8_t> data, int width, int height) {
    if (width < 0 || height < 0 ||
        data.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kChannels)
        throw InvalidArgumentError("data", static_cast<double>(data.size()),
                                   "the buffer does not hold width × height RGBA pixels");
}

// toByte for the non-negative sums of the blur, in a form the compiler can
// vectorise: the integer part plus one when the fraction (exact in double)
// is at least a half — rounding half away from zero, as toByte does.
std::uint8_t nonNegativeToByte(double value) {
    const int whole = static_cast<int>(value);
    const int rounded = whole + (value - whole >= 0.5 ? 1 : 0);
    return static_cast<std::uint8_t>(std::min(rounded, 255));
}

// Lines of the passes given to a worker at least.
constexpr std::size_t kLinesPerThread = 16;

// Both passes add the taps of every pixel in the same order (first tap
// first) as a pixel-by-pixel loop does, so the sums round identically; they
// only walk whole rows at a time so memory is read front to back.

// Horizontal pass: each row is first copied with its edge pixels repeated
// `reach` times on both sides, so every tap reads one contiguous run.
void blurRows(const std::uint8_t* in, std::uint8_t* out, int width, int height, const std::vector<double>& kernel) {
    const auto reach = static_cast<std::size_t>(kernel.size() / 2);
    const auto rowBytes = static_cast<std::size_t>(width) * kChannels;
    parallelFor(static_cast<std::size_t>(height), kLinesPerThread, [&](std::size_t begin, std::size_t end) {
        std::vector<std::uint8_t> padded(rowBytes + 2 * reach * kChannels);
        std::vector<double> sums(rowBytes);
        for (std::size_t y = begin; y < end; ++y) {
            const std::uint8_t* row = in + y * rowBytes;
            for (std::size_t k = 0; k < reach; ++k) {
                std::copy(row, row + kChannels, padded.begin() + static_cast<std::ptrdiff_t>(k * kChannels));
                std::copy(row + rowBytes - kChannels, row + rowBytes,
                          padded.begin() + static_cast<std::ptrdiff_t>(reach * kChannels + rowBytes + k * kChannels));
            }
            std::copy(row, row + rowBytes, padded.begin() + static_cast<std::ptrdiff_t>(reach * kChannels));
            std::fill(sums.begin(), sums.end(), 0.0);
            for (std::size_t tap = 0; tap < kernel.size(); ++tap) {
                const double weight = kernel[tap];
                const std::uint8_t* source = padded.data() + tap * kChannels;
                for (std::size_t j = 0; j < rowBytes; ++j) sums[j] += weight * source[j];
            }
            std::uint8_t* target = out + y * rowBytes;
            for (std::size_t j = 0; j < rowBytes; ++j) target[j] = nonNegativeToByte(sums[j]);
        }
    });
}

// Vertical pass: an output row is the weighted sum of whole input rows,
// rows beyond an edge taking the edge row again.
void blurColumns(const std::uint8_t* in, std::uint8_t* out, int width, int height,
                 const std::vector<double>& kernel) {
    const int reach = static_cast<int>(kernel.size() / 2);
    const auto rowBytes = static_cast<std::size_t>(width) * kChannels;
    parallelFor(static_cast<std::size_t>(height), kLinesPerThread, [&](std::size_t begin, std::size_t end) {
        std::vector<double> sums(rowBytes);
        for (std::size_t y = begin; y < end; ++y) {
            std::fill(sums.begin(), sums.end(), 0.0);
            for (int tap = -reach; tap <= reach; ++tap) {
                const int sourceRow = std::clamp(static_cast<int>(y) + tap, 0, height - 1);
                const double weight = kernel[static_cast<std::size_t>(tap + reach)];
                const std::uint8_t* source = in + static_cast<std::size_t>(sourceRow) * rowBytes;
                for (std::size_t j = 0; j < rowBytes; ++j) sums[j] += weight * source[j];
            }
            std::uint8_t* target = out + y * rowBytes;
            for (std::size_t j = 0; j < rowBytes; ++j) target[j] = nonNegativeToByte(sums[j]);
        }
    });
}

}  // namespace

std::vector<double> gaussianKernel(double sigma) {
    if (!(sigma > 0)) return {1.0};
    const int reach = std::max(1, static_cast<int>(std::ceil(kKernelReachInSigmas * sigma)));
    std::vector<double> kernel(static_cast<std::size_t>(2 * reach + 1));
    double total = 0;
    for (int k = -reach; k <= reach; ++k) {
        const double weight = std::exp(-(k * k) / (2.0 * sigma * sigma));
        kernel[static_cast<std::size_t>(k + reach)] = weight;
        total += weight;
    }
    for (double& weight : kernel) weight /= total;
    return kernel;
}

std::vector<std::uint8_t> gaussianBlurRgba(std::span<const std::uint8_t> data, int width, int height, double sigma) {
    checkBuffer(data, width, height);
    std::vector<std::uint8_t> result(data.begin(), data.end());
    if (!(sigma > 0) || width == 0 || height == 0) return result;
    const std::vector<double> kernel = gaussianKernel(sigma);
    std::vector<std::uint8_t> rows(data.size());
    blurRows(data.data(), rows.data(), width, height, kernel);
    blurColumns(rows.data(), result.data(), width, height, kernel);
    return result;
}

std::vector<std::uint8_t> grayscaleRec709Rgba(std::span<const std::uint8_t> data) {
    if (data.size() % kChannels != 0) throw InvalidArgumentError("data", static_cast<double>(data.size()), "not whole RGBA pixels");
    std::vector<std::uint8_t> result(data.size());
    for (std::size_t i = 0; i < data.size(); i += kChannels) {
        const std::uint8_t luma = toByte(kLumaRed * data[i] + kLumaGreen * data[i + 1] + kLumaBlue * data[i + 2]);
        result[i] = result[i + 1] = result[i + 2] = luma;
        result[i + 3] = data[i + 3];
    }
    return result;
}

}  // namespace hueloom::imaging
