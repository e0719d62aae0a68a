/*
 * Predicts the colour of a paint mixture with a small fully connected network stored as float32
 * parameters. loadFromBytes fills the layers, and buildInput turns sRGB colours and weights into
 * OkLab coordinates plus fractions. _forward runs the layers one input at a time, and toRgb8
 * converts the OkLab result back to 8-bit sRGB. Every layer sums in double in ascending input
 * order and rounds to float. The batched kernel reproduces that order bit for bit from the double
 * copy `_wide`.
 */
#include "palette_mixer/neural/paint_mixer.h"

#include "palette_mixer/neural/batch_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "common/color_constants.h"
#include "common/errors.h"
#include "common/rounding.h"
#include "palette_mixer/neural/batch_kernel.h"
#include "palette_mixer/neural/weight_layout.h"

namespace hueloom::palette_mixer {

namespace {
namespace layout = weight_layout;
using color_constants::applyRow;
using color_constants::kLmsRootToOkLab;
using color_constants::kLmsToSrgb;
using color_constants::kOkLabToLmsRoot;
using color_constants::kSrgbToLms;

constexpr double kChannelMax = 255.0;

// sRGB transfer function.
constexpr double kSrgbLinearLimit = 0.04045;
constexpr double kSrgbLinearSlope = 12.92;
constexpr double kSrgbOffset = 0.055;
constexpr double kSrgbScale = 1.055;
constexpr double kSrgbGamma = 2.4;
constexpr double kSrgbEncodeLimit = 0.0031308;

// Copies one named parameter block. A buffer that runs short fails with out_of_range, saying where
// it ended, instead of being read past its end.
std::vector<float> copyRange(std::span<const float> floats, const layout::Range& range) {
    if (floats.size() < range.end()) {
        throw std::out_of_range("paint mixer weights: " + std::to_string(floats.size()) +
                                " floats end inside " + std::string(range.name) + ", which needs floats " +
                                std::to_string(range.begin) + " to " + std::to_string(range.end()));
    }
    const auto part = floats.subspan(range.begin, range.length);
    return {part.begin(), part.end()};
}

// Layer output → next layer input: ReLU in place, then the next layer.
std::vector<float> reluLayer(std::span<const float> W, std::span<const float> B, std::span<const float> x,
                             std::size_t nOut, std::size_t nIn) {
    auto h = PaintMixer::_linear(W, B, x, nOut, nIn);
    PaintMixer::_reluInPlace(h);
    return h;
}
}  // namespace

void PaintMixer::loadFromBytes(std::span<const std::byte> bytes) {
    // The buffer need not be 4-byte aligned here, so the floats are copied out
    // rather than viewed in place. The file's byte order is the machine's.
    std::vector<float> floats(bytes.size() / sizeof(float));
    if (!floats.empty()) std::memcpy(floats.data(), bytes.data(), floats.size() * sizeof(float));
    _loadFromFloat32List(floats);
}

void PaintMixer::_loadFromFloat32List(std::span<const float> floats) {
    // Filled into a fresh mixer first, so a short buffer leaves this one as it was.
    PaintMixer loaded;
    // The order of these pointers must follow layout::kRanges one for one; the static_assert
    // checks only the count.
    std::vector<float>* const fields[] = {
        &loaded._l0W,    &loaded._l0B,    &loaded._l1W,    &loaded._l1B,
        &loaded._l2W,    &loaded._l2B,    &loaded._resBn0Scale, &loaded._resBn0Offset,
        &loaded._resLaW, &loaded._resLaB, &loaded._resLbW, &loaded._resLbB,
        &loaded._l3W,    &loaded._l3B,    &loaded._outW,   &loaded._outB,
    };
    static_assert(std::size(fields) == layout::kRanges.size());
    for (std::size_t k = 0; k < layout::kRanges.size(); ++k) *fields[k] = copyRange(floats, layout::kRanges[k]);
    // Widening float to double is exact; the batched kernel reads these.
    loaded._wide.assign(floats.begin(), floats.begin() + static_cast<std::ptrdiff_t>(layout::kTotalFloats));
    // The batched path may skip all-zero inputs only when the parameters allow it without changing
    // a bit; the flag starts on whenever that is so.
    loaded._zeroInputsSkippable = batch_kernel::zeroInputsSkippable(loaded._wide.data());
    loaded._skipZeroInputs = loaded._zeroInputsSkippable;
    *this = std::move(loaded);
}

PaintMixer::Input PaintMixer::buildInput(std::span<const PaintRgb> colors, std::span<const double> weights) {
    if (colors.size() != weights.size()) {
        throw InvalidArgumentError("weights", static_cast<double>(weights.size()),
                                   "needs one weight per paint colour (" + std::to_string(colors.size()) + ")");
    }
    // The total includes every weight, also those of colours past kSlotCount, which are left out
    // of the input.
    double total = 0;
    for (const double w : weights) total += w;

    // Value-initialised, so slots of absent paints stay all zero.
    Input input{};
    const std::size_t used = std::min(colors.size(), kSlotCount);
    for (std::size_t k = 0; k < used; ++k) {
        const auto& c = colors[k];
        const auto lab = srgbToOklab(c[0] / kChannelMax, c[1] / kChannelMax, c[2] / kChannelMax);
        input[3 * k] = static_cast<float>(lab[0]);
        input[3 * k + 1] = static_cast<float>(lab[1]);
        input[3 * k + 2] = static_cast<float>(lab[2]);
        // Each fraction is the weight over the total: weights 1 and 3 give 0.25 and 0.75. A total
        // of 0 gives NaN or infinite fractions.
        input[kFractionOffset + k] = static_cast<float>(weights[k] / total);
    }
    return input;
}

PaintRgb PaintMixer::toRgb8(const Output& oklab) {
    const auto rgb = oklabToSrgb(oklab[0], oklab[1], oklab[2]);
    PaintRgb result{};
    for (std::size_t c = 0; c < 3; ++c) {
        const double scaled = rgb[c] * kChannelMax;
        // NaN (from weights summing to 0) has no nearest integer; it reads as 0.
        const long long rounded = std::isnan(scaled) ? 0 : roundHalfAwayFromZero(scaled);
        // Rounding is half away from zero, then clamped: a channel of 0.5 scales to 127.5 and
        // becomes 128.
        result[c] = static_cast<int>(std::clamp(rounded, 0LL, 255LL));
    }
    return result;
}

PaintRgb PaintMixer::mix(std::span<const PaintRgb> colors, std::span<const double> weights) const {
    const Input input = buildInput(colors, weights);
    return toRgb8(_forward(input));
}

PaintMixer::Output PaintMixer::_forward(std::span<const float> x) const {
    const auto h0 = reluLayer(_l0W, _l0B, x, kWidth0, kNetworkInputs);
    const auto h1 = reluLayer(_l1W, _l1B, h0, kWidth1, kWidth0);
    auto h2 = reluLayer(_l2W, _l2B, h1, kWidth1, kWidth1);
    // `skip` keeps h2 before the per-unit scale and offset; the residual sum below adds these
    // unscaled values.
    const std::vector<float> skip = h2;
    for (std::size_t i = 0; i < kWidth1; ++i) {
        // The product and offset are formed in double and rounded to float once, matching the
        // kernel's fused multiply-add.
        h2[i] = static_cast<float>(static_cast<double>(h2[i]) * static_cast<double>(_resBn0Scale[i]) +
                                   static_cast<double>(_resBn0Offset[i]));
    }
    _reluInPlace(h2);
    const auto ha = reluLayer(_resLaW, _resLaB, h2, kWidth1, kWidth1);
    // This layer has no ReLU; its raw output is added to `skip`.
    auto hb = _linear(_resLbW, _resLbB, ha, kWidth1, kWidth1);
    // Float plus float rounds the exact sum to float, as the kernel's double sum rounded to float
    // does.
    for (std::size_t i = 0; i < kWidth1; ++i) hb[i] = hb[i] + skip[i];
    const auto h3 = reluLayer(_l3W, _l3B, hb, kWidth3, kWidth1);
    // The last layer is linear, so the three outputs are OkLab L, a and b with no clamping.
    const auto out = _linear(_outW, _outB, h3, kOutputs, kWidth3);
    return {out[0], out[1], out[2]};
}

std::vector<float> PaintMixer::_linear(std::span<const float> W, std::span<const float> B, std::span<const float> x,
                                       std::size_t nOut, std::size_t nIn) {
    // Checked up front so a short block throws instead of reading out of bounds; W is row-major,
    // nOut rows of nIn.
    if (W.size() < nOut * nIn || B.size() < nOut || x.size() < nIn) {
        throw std::out_of_range("dense layer of " + std::to_string(nOut) + "x" + std::to_string(nIn) +
                                " reads past its weights, bias or input");
    }
    std::vector<float> out(nOut);
    for (std::size_t o = 0; o < nOut; ++o) {
        // Starting at the bias and adding in ascending i fixes the rounding order that the batched
        // kernel repeats lane by lane.
        double sum = B[o];
        const float* row = W.data() + o * nIn;
        for (std::size_t i = 0; i < nIn; ++i) sum += static_cast<double>(row[i]) * static_cast<double>(x[i]);
        out[o] = static_cast<float>(sum);
    }
    return out;
}

void PaintMixer::_reluInPlace(std::span<float> values) {
    for (float& v : values) {
        if (v < 0) v = 0;  // false for NaN, which passes through
    }
}

double PaintMixer::_srgbToLinear(double c) {
    // Piecewise: 0.04045 maps to about 0.00313 on the linear segment; above it the power curve
    // holds.
    return c <= kSrgbLinearLimit ? c / kSrgbLinearSlope : std::pow((c + kSrgbOffset) / kSrgbScale, kSrgbGamma);
}

double PaintMixer::_cbrt(double x) {
    // std::pow of a negative base with a fractional exponent is NaN, so the sign is taken off
    // first: −8 gives −2.
    return x >= 0 ? std::pow(x, 1.0 / 3.0) : -std::pow(-x, 1.0 / 3.0);
}

std::array<double, 3> PaintMixer::srgbToOklab(double r, double g, double b) {
    const double R = _srgbToLinear(r), G = _srgbToLinear(g), B = _srgbToLinear(b);
    const double l = _cbrt(applyRow(kSrgbToLms, 0, R, G, B));
    const double m = _cbrt(applyRow(kSrgbToLms, 1, R, G, B));
    const double s = _cbrt(applyRow(kSrgbToLms, 2, R, G, B));
    return {applyRow(kLmsRootToOkLab, 0, l, m, s), applyRow(kLmsRootToOkLab, 1, l, m, s),
            applyRow(kLmsRootToOkLab, 2, l, m, s)};
}

std::array<double, 3> PaintMixer::oklabToSrgb(double L, double a, double b) {
    const double lRoot = applyRow(kOkLabToLmsRoot, 0, L, a, b);
    const double mRoot = applyRow(kOkLabToLmsRoot, 1, L, a, b);
    const double sRoot = applyRow(kOkLabToLmsRoot, 2, L, a, b);
    // Cubing undoes the cube root taken in srgbToOklab.
    const double l = lRoot * lRoot * lRoot, m = mRoot * mRoot * mRoot, s = sRoot * sRoot * sRoot;
    const double linear[3] = {applyRow(kLmsToSrgb, 0, l, m, s), applyRow(kLmsToSrgb, 1, l, m, s),
                              applyRow(kLmsToSrgb, 2, l, m, s)};
    std::array<double, 3> encoded{};
    for (std::size_t c = 0; c < 3; ++c) {
        // Linear values outside [0, 1] are clamped before encoding, and the encoded value is
        // clamped again, keeping each channel in [0, 1].
        const double v = std::clamp(linear[c], 0.0, 1.0);
        const double e = v <= kSrgbEncodeLimit ? kSrgbLinearSlope * v
                                               : kSrgbScale * std::pow(v, 1.0 / kSrgbGamma) - kSrgbOffset;
        encoded[c] = std::clamp(e, 0.0, 1.0);
    }
    return encoded;
}

}  // namespace hueloom::palette_mixer
