#include "imaging/drawn_effects.h"

#include <algorithm>
#include <cmath>

#include "common/errors.h"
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

// One pass along lines of `length` pixels; `step` is the distance in pixels
// between neighbours on a line and `lineStep` between the starts of lines.
void blurPass(const std::uint8_t* in, std::uint8_t* out, int lines, int length, std::size_t step,
              std::size_t lineStep, const std::vector<double>& kernel) {
    const int reach = static_cast<int>(kernel.size() / 2);
    for (int line = 0; line < lines; ++line) {
        const std::uint8_t* source = in + static_cast<std::size_t>(line) * lineStep * kChannels;
        std::uint8_t* target = out + static_cast<std::size_t>(line) * lineStep * kChannels;
        for (int i = 0; i < length; ++i) {
            double sums[kChannels] = {0, 0, 0, 0};
            for (int k = -reach; k <= reach; ++k) {
                const int j = std::clamp(i + k, 0, length - 1);
                const std::uint8_t* pixel = source + static_cast<std::size_t>(j) * step * kChannels;
                const double weight = kernel[static_cast<std::size_t>(k + reach)];
                for (int c = 0; c < kChannels; ++c) sums[c] += weight * pixel[c];
            }
            std::uint8_t* pixel = target + static_cast<std::size_t>(i) * step * kChannels;
            for (int c = 0; c < kChannels; ++c) pixel[c] = toByte(sums[c]);
        }
    }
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
    blurPass(data.data(), rows.data(), height, width, 1, static_cast<std::size_t>(width), kernel);
    blurPass(rows.data(), result.data(), width, height, static_cast<std::size_t>(width), 1, kernel);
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
