// Compiled once per instruction set by Highway's foreach_target.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "palette_mixer/neural/batch_kernel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "palette_mixer/neural/batch_kernel.h"
#include "palette_mixer/neural/weight_layout.h"

HWY_BEFORE_NAMESPACE();
namespace hueloom::palette_mixer::batch_kernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
namespace layout = weight_layout;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;
using DF = hn::Rebind<float, D>;

// Register tile: kRows output units × kCols vectors of inputs, all kept in
// registers while the inner loop walks the input units. The AVX-512 targets
// have 32 vector registers, the others 16.
#if HWY_TARGET <= HWY_AVX3
constexpr std::size_t kRows = 4;
constexpr std::size_t kCols = 4;
#elif HWY_TARGET == HWY_AVX2
constexpr std::size_t kRows = 4;
constexpr std::size_t kCols = 3;
#else
constexpr std::size_t kRows = 4;
constexpr std::size_t kCols = 2;
#endif
constexpr std::size_t kLanes = hn::MaxLanes(D());
constexpr std::size_t kTile = kCols * kLanes;  // inputs per tile
static_assert(kTile <= kMaxTile);

constexpr std::size_t kIn = layout::kInputs;
constexpr std::size_t kW0 = layout::kWidth0, kW1 = layout::kWidth1, kW3 = layout::kWidth3, kOut = layout::kOutputs;

// y[o][t] = B[o] + Σ_i W[o][i]·x[i][t] for units o .. o+R−1, ascending i. The
// product of two floats is exact in double, so the fused multiply-add rounds
// exactly where the scalar sum does.
//
// Only the input units listed in `active` (ascending) are visited: the others
// are zero in every lane, and skipping them changes no sum (batch_kernel.h).
template <std::size_t R>
HWY_INLINE void denseRows(const double* HWY_RESTRICT W, const double* HWY_RESTRICT B,
                          const double* HWY_RESTRICT x, std::size_t nIn, const std::uint16_t* HWY_RESTRICT active,
                          std::size_t activeCount, std::size_t o, double* HWY_RESTRICT y) {
    const D d;
    V acc[R][kCols];
#pragma GCC unroll 16
    for (std::size_t r = 0; r < R; ++r) {
#pragma GCC unroll 16
        for (std::size_t c = 0; c < kCols; ++c) acc[r][c] = hn::Set(d, B[o + r]);
    }
    for (std::size_t k = 0; k < activeCount; ++k) {
        const std::size_t i = active[k];
        V xv[kCols];
#pragma GCC unroll 16
        for (std::size_t c = 0; c < kCols; ++c) xv[c] = hn::Load(d, x + i * kTile + c * kLanes);
#pragma GCC unroll 16
        for (std::size_t r = 0; r < R; ++r) {
            const V w = hn::Set(d, W[(o + r) * nIn + i]);
#pragma GCC unroll 16
            for (std::size_t c = 0; c < kCols; ++c) acc[r][c] = hn::MulAdd(w, xv[c], acc[r][c]);
        }
    }
#pragma GCC unroll 16
    for (std::size_t r = 0; r < R; ++r) {
#pragma GCC unroll 16
        for (std::size_t c = 0; c < kCols; ++c) hn::Store(acc[r][c], d, y + (o + r) * kTile + c * kLanes);
    }
}

// The value rounded to float, as the scalar layer stores it, then widened back (exact).
HWY_INLINE V roundToFloat(V v) {
    const D d;
    const DF df;
    return hn::PromoteTo(d, hn::DemoteTo(df, v));
}

// Negative → 0; NaN and −0 stay, as in the scalar ReLU.
HWY_INLINE V relu(V v) {
    const D d;
    return hn::IfThenZeroElse(hn::Lt(v, hn::Zero(d)), v);
}

// The input units of `x` ([unit][lane], nIn units) that the next dense layer
// must visit: all of them, or with `skipZeros` those not zero in every lane
// (±0 count as zero; NaN does not). Returns how many were listed.
std::size_t activeUnits(const double* HWY_RESTRICT x, std::size_t nIn, bool skipZeros,
                        std::uint16_t* HWY_RESTRICT active) {
    std::size_t n = 0;
    if (!skipZeros) {
        for (std::size_t i = 0; i < nIn; ++i) active[n++] = static_cast<std::uint16_t>(i);
        return n;
    }
    const D d;
    const auto zero = hn::Zero(d);
    for (std::size_t i = 0; i < nIn; ++i) {
        auto allZero = hn::Eq(hn::Load(d, x + i * kTile), zero);
#pragma GCC unroll 16
        for (std::size_t c = kLanes; c < kTile; c += kLanes) {
            allZero = hn::And(allZero, hn::Eq(hn::Load(d, x + i * kTile + c), zero));
        }
        active[n] = static_cast<std::uint16_t>(i);
        n += hn::AllTrue(d, allZero) ? 0 : 1;
    }
    return n;
}

void dense(const double* HWY_RESTRICT wide, std::size_t wIndex, std::size_t bIndex, const double* HWY_RESTRICT x,
           std::size_t nOut, std::size_t nIn, bool withRelu, bool skipZeros, double* HWY_RESTRICT y) {
    const double* W = wide + layout::kRanges[wIndex].begin;
    const double* B = wide + layout::kRanges[bIndex].begin;
    std::uint16_t active[layout::kWidestLayer];
    static_assert(layout::kInputs <= layout::kWidestLayer);
    const std::size_t activeCount = activeUnits(x, nIn, skipZeros, active);
    std::size_t o = 0;
    for (; o + kRows <= nOut; o += kRows) denseRows<kRows>(W, B, x, nIn, active, activeCount, o, y);
    for (; o < nOut; ++o) denseRows<1>(W, B, x, nIn, active, activeCount, o, y);

    const D d;
    for (std::size_t k = 0; k < nOut * kTile; k += kLanes) {
        V v = roundToFloat(hn::Load(d, y + k));
        if (withRelu) v = relu(v);
        hn::Store(v, d, y + k);
    }
}

void forwardTile(const double* HWY_RESTRICT wide, const float* HWY_RESTRICT inputs, std::size_t inputStride,
                 std::size_t count, float* HWY_RESTRICT outputs, double* HWY_RESTRICT scratch, bool skipZeros) {
    const D d;
    double* a = scratch;
    double* b = scratch + kW1 * kMaxTile;
    double* skip = scratch + 2 * kW1 * kMaxTile;

    // Transpose the tile's inputs to [unit][lane]; lanes past `count` are zero.
    for (std::size_t i = 0; i < kIn; ++i) {
        for (std::size_t t = 0; t < kTile; ++t) {
            a[i * kTile + t] = t < count ? static_cast<double>(inputs[t * inputStride + i]) : 0.0;
        }
    }

    dense(wide, layout::kL0W, layout::kL0B, a, kW0, kIn, true, skipZeros, b);
    dense(wide, layout::kL1W, layout::kL1B, b, kW1, kW0, true, skipZeros, a);
    dense(wide, layout::kL2W, layout::kL2B, a, kW1, kW1, true, skipZeros, b);

    // Residual block: per-unit scale and offset (float × float is exact in
    // double, so the fused form rounds once like the scalar one), then ReLU.
    const double* scale = wide + layout::kRanges[layout::kResBn0Scale].begin;
    const double* offset = wide + layout::kRanges[layout::kResBn0Offset].begin;
    for (std::size_t u = 0; u < kW1; ++u) {
        const V s = hn::Set(d, scale[u]);
        const V off = hn::Set(d, offset[u]);
        for (std::size_t c = 0; c < kTile; c += kLanes) {
            const V h = hn::Load(d, b + u * kTile + c);
            hn::Store(h, d, skip + u * kTile + c);
            hn::Store(relu(roundToFloat(hn::MulAdd(h, s, off))), d, b + u * kTile + c);
        }
    }
    dense(wide, layout::kResLaW, layout::kResLaB, b, kW1, kW1, true, skipZeros, a);
    dense(wide, layout::kResLbW, layout::kResLbB, a, kW1, kW1, false, skipZeros, b);
    // The float sum of two floats equals their double sum rounded to float.
    for (std::size_t k = 0; k < kW1 * kTile; k += kLanes) {
        hn::Store(roundToFloat(hn::Add(hn::Load(d, b + k), hn::Load(d, skip + k))), d, b + k);
    }
    dense(wide, layout::kL3W, layout::kL3B, b, kW3, kW1, true, skipZeros, a);
    dense(wide, layout::kOutW, layout::kOutB, a, kOut, kW3, false, skipZeros, b);

    for (std::size_t t = 0; t < count; ++t) {
        for (std::size_t o = 0; o < kOut; ++o) outputs[t * kOut + o] = static_cast<float>(b[o * kTile + t]);
    }
}

void forwardRangeImpl(const double* HWY_RESTRICT wide, const float* HWY_RESTRICT inputs, std::size_t inputStride,
                      std::size_t count, float* HWY_RESTRICT outputs, double* HWY_RESTRICT scratch, bool skip) {
    for (std::size_t first = 0; first < count; first += kTile) {
        const std::size_t n = count - first < kTile ? count - first : kTile;
        forwardTile(wide, inputs + first * inputStride, inputStride, n, outputs + first * kOut, scratch, skip);
    }
}

std::int64_t activeTargetImpl() { return HWY_TARGET; }

}  // namespace HWY_NAMESPACE
}  // namespace hueloom::palette_mixer::batch_kernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <cmath>

namespace hueloom::palette_mixer::batch_kernel {

HWY_EXPORT(forwardRangeImpl);
HWY_EXPORT(activeTargetImpl);

void forwardRange(const double* wide, const float* inputs, std::size_t inputStride, std::size_t count,
                  float* outputs, double* scratch, bool skipZeroInputs) {
    HWY_DYNAMIC_DISPATCH(forwardRangeImpl)(wide, inputs, inputStride, count, outputs, scratch, skipZeroInputs);
}

bool zeroInputsSkippable(const double* wide) {
    namespace layout = weight_layout;
    for (std::size_t k = 0; k < layout::kTotalFloats; ++k) {
        if (!std::isfinite(wide[k])) return false;
    }
    for (const auto bias : {layout::kL0B, layout::kL1B, layout::kL2B, layout::kResLaB, layout::kResLbB, layout::kL3B,
                            layout::kOutB}) {
        const auto& range = layout::kRanges[bias];
        for (std::size_t k = range.begin; k < range.end(); ++k) {
            if (wide[k] == 0 && std::signbit(wide[k])) return false;
        }
    }
    return true;
}

std::int64_t activeTarget() { return HWY_DYNAMIC_DISPATCH(activeTargetImpl)(); }

}  // namespace hueloom::palette_mixer::batch_kernel
#endif
