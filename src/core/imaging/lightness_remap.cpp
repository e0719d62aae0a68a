// Compiled once per instruction set by Highway's foreach_target.
#undef HWY_TARGET_INCLUDE
// foreach_target.h includes the file named here again once per enabled instruction set, so this
// path must resolve through the include directories and the kernel namespace below is compiled for
// each target.
#define HWY_TARGET_INCLUDE "imaging/lightness_remap.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include "color_science/conversions.h"
#include "common/color_constants.h"
#include "imaging/lightness_remap.h"

HWY_BEFORE_NAMESPACE();
namespace hueloom::imaging::remap_kernel {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using color_science::kLabEpsilon;
using color_science::kLabInverseThreshold;
using color_science::kLabKappa;
using color_science::kWhiteX;
using color_science::kWhiteY;
using color_science::kWhiteZ;
using color_constants::kSrgbToXyz;
using color_constants::kXyzToSrgb;

using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// t^(1/3) for t > 0, within a few units in the last place.
HWY_INLINE V cubeRoot(D d, V t) {
    // Valid only for t > 0: Log of zero or a negative number gives no finite estimate, which is
    // why labF clamps its argument first.
    const V third = hn::Set(d, 1.0 / 3.0);
    const V estimate = hn::Exp(d, hn::Mul(hn::Log(d, t), third));
    // One Newton step on y³ = t: y ← (2y + t / y²) / 3.
    return hn::Mul(hn::Add(hn::Add(estimate, estimate), hn::Div(t, hn::Mul(estimate, estimate))), third);
}

HWY_INLINE V labF(D d, V t) {
    const V epsilon = hn::Set(d, kLabEpsilon);
    const V linear = hn::Div(hn::Add(hn::Mul(hn::Set(d, kLabKappa), t), hn::Set(d, 16.0)), hn::Set(d, 116.0));
    // IfThenElse evaluates both branches in every lane, so t is raised to epsilon before the cube
    // root; lanes at or below epsilon take the linear value and the clamped root is discarded.
    return hn::IfThenElse(hn::Gt(t, epsilon), cubeRoot(d, hn::Max(t, epsilon)), linear);
}

HWY_INLINE V labFInverse(D d, V f) {
    const V cube = hn::Mul(hn::Mul(f, f), f);
    const V linear = hn::Div(hn::Sub(hn::Mul(hn::Set(d, 116.0), f), hn::Set(d, 16.0)), hn::Set(d, kLabKappa));
    // The same split as the forward function, in f: above the threshold f³, at or below it the
    // line (116f − 16) / kappa.
    return hn::IfThenElse(hn::Gt(f, hn::Set(d, kLabInverseThreshold)), cube, linear);
}

// Row `row` of m times (x, y, z) in the scalar code's order (applyRow; no
// fused multiply-add).
HWY_INLINE V combine(D d, const color_constants::Matrix3& m, std::size_t row, V x, V y, V z) {
    // Two separate sums with no fused multiply-add, so each lane rounds as the scalar product does
    // and the vector error stays inside the margins that remapRange checks against.
    return hn::Add(hn::Add(hn::Mul(hn::Set(d, m[row][0]), x), hn::Mul(hn::Set(d, m[row][1]), y)),
                   hn::Mul(hn::Set(d, m[row][2]), z));
}

// Linear R, G, B of `count` colours (a multiple of 8) in, the remapped
// colours' linear channels out; unsure[i] is 1 where the colour's L* lies
// too close to a rounding half between two posterization levels. `step` is
// the posterization's level spacing.
void remapLinearImpl(const double* HWY_RESTRICT red, const double* HWY_RESTRICT green,
                     const double* HWY_RESTRICT blue, std::size_t count, const LightnessRemap& remap, double step,
                     double* HWY_RESTRICT redOut, double* HWY_RESTRICT greenOut, double* HWY_RESTRICT blueOut,
                     double* HWY_RESTRICT unsure) {
    const D d;
    const std::size_t lanes = hn::Lanes(d);
    const bool posterize = remap.kind == LightnessRemap::Kind::Posterize;
    // The caller pads count to a multiple of 8, so whenever the lane count divides 8, each Load
    // and Store stays inside the arrays.
    for (std::size_t i = 0; i < count; i += lanes) {
        const V r = hn::Load(d, red + i), g = hn::Load(d, green + i), b = hn::Load(d, blue + i);
        // Linear sRGB goes to XYZ; each axis is divided by its white point and passed through labF
        // before L*, a* and b* are formed.
        const V x = combine(d, kSrgbToXyz, 0, r, g, b);
        const V y = combine(d, kSrgbToXyz, 1, r, g, b);
        const V z = combine(d, kSrgbToXyz, 2, r, g, b);
        const V fx = labF(d, hn::Div(x, hn::Set(d, kWhiteX)));
        const V fy = labF(d, hn::Div(y, hn::Set(d, kWhiteY)));
        const V fz = labF(d, hn::Div(z, hn::Set(d, kWhiteZ)));
        // A white lane has fy = 1, giving L* = 116 − 16 = 100.
        const V lightness = hn::Sub(hn::Mul(hn::Set(d, 116.0), fy), hn::Set(d, 16.0));
        const V a = hn::Mul(hn::Set(d, 500.0), hn::Sub(fx, fy));
        const V bb = hn::Mul(hn::Set(d, 200.0), hn::Sub(fy, fz));

        V newLightness;
        if (posterize) {
            const V levels = hn::Div(lightness, hn::Set(d, step));
            const V fraction = hn::Sub(levels, hn::Floor(levels));
            // Lanes whose fraction lies within kRemapMargin of 0.5 are flagged, because an error
            // of a few units could put them on either side of the rounding half.
            const auto nearHalf = hn::Lt(hn::Abs(hn::Sub(fraction, hn::Set(d, 0.5))), hn::Set(d, kRemapMargin));
            hn::Store(hn::IfThenElseZero(nearHalf, hn::Set(d, 1.0)), d, unsure + i);
            // Round breaks ties to even, not away from zero; ties are unsure above.
            const V snapped = hn::Mul(hn::Round(levels), hn::Set(d, step));
            newLightness = hn::Min(hn::Max(snapped, hn::Zero(d)), hn::Set(d, 100.0));
        } else {
            // Compression makes no rounding decision on L*, so no lane is flagged here; byte
            // boundaries are still checked in remapRange.
            hn::Store(hn::Zero(d), d, unsure + i);
            newLightness = hn::Add(hn::Set(d, remap.minL),
                                   hn::Mul(hn::Div(lightness, hn::Set(d, 100.0)), hn::Set(d, remap.maxL - remap.minL)));
        }

        // Back from L*, a* and b* with the new L*; any negative X, Y or Z is raised to zero before
        // the conversion to linear sRGB.
        const V fy2 = hn::Div(hn::Add(newLightness, hn::Set(d, 16.0)), hn::Set(d, 116.0));
        const V fx2 = hn::Add(hn::Div(a, hn::Set(d, 500.0)), fy2);
        const V fz2 = hn::Sub(fy2, hn::Div(bb, hn::Set(d, 200.0)));
        const V x2 = hn::Max(hn::Mul(labFInverse(d, fx2), hn::Set(d, kWhiteX)), hn::Zero(d));
        const V y2 = hn::Max(labFInverse(d, fy2), hn::Zero(d));
        const V z2 = hn::Max(hn::Mul(labFInverse(d, fz2), hn::Set(d, kWhiteZ)), hn::Zero(d));
        // The linear outputs are not turned into bytes here; remapRange does that and checks each
        // channel against the byte boundaries.
        hn::Store(combine(d, kXyzToSrgb, 0, x2, y2, z2), d, redOut + i);
        hn::Store(combine(d, kXyzToSrgb, 1, x2, y2, z2), d, greenOut + i);
        hn::Store(combine(d, kXyzToSrgb, 2, x2, y2, z2), d, blueOut + i);
    }
}

}  // namespace HWY_NAMESPACE
}  // namespace hueloom::imaging::remap_kernel
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
#include <algorithm>

#include "color_science/pixel_conversions.h"
#include "common/parallel.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"

namespace hueloom::imaging {

using color_science::byteFromLinearClearOf;
using color_science::bytesFromLab;
using color_science::LabColor;
using color_science::labFromBytes;
using color_science::linearChannelTable;
using color_science::SrgbColor;

namespace remap_kernel {
// HWY_EXPORT gathers the per-target builds of remapLinearImpl into a table; HWY_DYNAMIC_DISPATCH
// below picks the entry for the running processor.
HWY_EXPORT(remapLinearImpl);

void remapLinear(const double* red, const double* green, const double* blue, std::size_t count,
                 const LightnessRemap& remap, double* redOut, double* greenOut, double* blueOut, double* unsure) {
    // Only the posterize branch reads the step; with 2 levels it is 100, with 16 levels 100 / 15.
    const double step = remap.kind == LightnessRemap::Kind::Posterize ? posterizationStep(remap.levels) : 0.0;
    HWY_DYNAMIC_DISPATCH(remapLinearImpl)(red, green, blue, count, remap, step, redOut, greenOut, blueOut, unsure);
}
}  // namespace remap_kernel

namespace {
// Colours converted per vector call: the scratch arrays stay in the first-level cache.
constexpr std::size_t kChunk = 256;
// Vector calls take whole groups of the widest vector's lanes.
constexpr std::size_t kLaneGroup = 8;
constexpr std::size_t kColorsPerThread = 4096;

std::uint32_t keyOf(int r, int g, int b) {
    // R goes in the low byte: (255, 128, 0) packs to 0x0080FF, the same layout the incoming keys
    // are unpacked from.
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

void remapRange(std::span<const std::uint32_t> keys, const LightnessRemap& remap, std::uint32_t* out) {
    // Seven arrays of 256 doubles take 14336 bytes of stack; the 64-byte alignment meets the
    // aligned hn::Load and hn::Store for vectors up to 512 bits.
    alignas(64) double red[kChunk], green[kChunk], blue[kChunk];
    alignas(64) double redOut[kChunk], greenOut[kChunk], blueOut[kChunk], unsure[kChunk];
    const auto& linear = linearChannelTable();
    for (std::size_t start = 0; start < keys.size(); start += kChunk) {
        const std::size_t n = std::min(kChunk, keys.size() - start);
        // Rounded up to a whole lane group: a last chunk of 13 colours becomes 16. The extra lanes
        // are filled from key 0 so they hold finite values, and their outputs are never read
        // because the write loop stops at n.
        const std::size_t padded = (n + kLaneGroup - 1) / kLaneGroup * kLaneGroup;
        for (std::size_t i = 0; i < padded; ++i) {
            const std::uint32_t key = i < n ? keys[start + i] : 0;
            red[i] = linear[key & 0xFF];
            green[i] = linear[(key >> 8) & 0xFF];
            blue[i] = linear[(key >> 16) & 0xFF];
        }
        remap_kernel::remapLinear(red, green, blue, padded, remap, redOut, greenOut, blueOut, unsure);
        for (std::size_t i = 0; i < n; ++i) {
            // A channel counts as decided only when this result is non-negative.
            const int r = byteFromLinearClearOf(redOut[i], kRemapMargin);
            const int g = byteFromLinearClearOf(greenOut[i], kRemapMargin);
            const int b = byteFromLinearClearOf(blueOut[i], kRemapMargin);
            const bool decided = unsure[i] == 0.0 && r >= 0 && g >= 0 && b >= 0;
            // Any colour flagged unsure or with an undecided channel is recomputed alone by
            // remapLightnessOfColor.
            out[start + i] = decided ? keyOf(r, g, b) : remapLightnessOfColor(keys[start + i], remap);
        }
    }
}

}  // namespace

double LightnessRemap::apply(double lightness) const {
    // The scalar L* rule: posterize rounds halves away from zero through posterizedLightness, and
    // compress is the linear squeeze of compressedLightness.
    return kind == Kind::Posterize ? posterizedLightness(lightness, levels)
                                   : compressedLightness(lightness, minL, maxL);
}

std::uint32_t remapLightnessOfColor(std::uint32_t key, const LightnessRemap& remap) {
    // The key is unpacked by truncating casts, low byte R, then G, then B; the top byte is
    // ignored.
    const LabColor lab = labFromBytes(static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(key >> 8),
                                      static_cast<std::uint8_t>(key >> 16));
    // Only L* is replaced; a* and b* pass through to bytesFromLab unchanged.
    const SrgbColor out = bytesFromLab({remap.apply(lab.L), lab.a, lab.b});
    return keyOf(out.r, out.g, out.b);
}

std::vector<std::uint32_t> remapLightness(std::span<const std::uint32_t> keys, const LightnessRemap& remap) {
    // Sized up front so each block writes only its own slice through result.data() + begin; the
    // slices do not overlap, so the output does not depend on the thread count.
    std::vector<std::uint32_t> result(keys.size());
    parallelFor(keys.size(), kColorsPerThread, [&](std::size_t begin, std::size_t end) {
        remapRange(keys.subspan(begin, end - begin), remap, result.data() + begin);
    });
    return result;
}

}  // namespace hueloom::imaging
#endif
