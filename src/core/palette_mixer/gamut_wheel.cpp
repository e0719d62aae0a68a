/*
 * Builds the gamut wheel for a picked OkLab colour and fills each hue–chroma cell, at the picked
 * lightness, with the distance that MixtureIndex::nearest reports for the cell's centre. The
 * palette's paints are placed on the same wheel from their hex values. Options are checked before
 * any work.
 */
#include "palette_mixer/gamut_wheel.h"

#include <cmath>
#include <numbers>

#include "common/errors.h"
#include "palette_mixer/conversions.h"

namespace hueloom::palette_mixer {

namespace {
constexpr double kDegrees = 180.0 / std::numbers::pi;
}

WheelPoint wheelPoint(const OkLabColor& color) {
    // atan2 gives (−180°, 180°]; negative angles are shifted into 0..360, so a = 0, b = −0.1 gives
    // 270°.
    double hue = std::atan2(color.b, color.a) * kDegrees;
    if (hue < 0) hue += 360;
    return {hue, std::hypot(color.a, color.b), color.L};
}

GamutWheel gamutWheel(const OkLabColor& picked, const PreparedMixes& mixes, const MixtureIndex& index,
                      const WheelOptions& options) {
    if (options.hueSteps < 1) throw InvalidArgumentError("hueSteps", options.hueSteps, "at least 1");
    if (options.chromaSteps < 1) throw InvalidArgumentError("chromaSteps", options.chromaSteps, "at least 1");
    // Written as !(x > 0) so that NaN is rejected too.
    if (!(options.maxChroma > 0)) throw InvalidArgumentError("maxChroma", options.maxChroma, "must be positive");
    GamutWheel wheel;
    wheel.hueSteps = options.hueSteps;
    wheel.chromaSteps = options.chromaSteps;
    wheel.maxChroma = options.maxChroma;
    wheel.picked = wheelPoint(picked);
    wheel.distance.resize(static_cast<std::size_t>(options.hueSteps) * static_cast<std::size_t>(options.chromaSteps));
    for (int h = 0; h < options.hueSteps; ++h) {
        // Cell centres sit half a step in. With the default 72 × 24 and rim 0.32, cell (0, 0) is
        // at 2.5° and chroma 0.32 · 0.5 / 24 ≈ 0.0067.
        const double angle = (h + 0.5) * 360.0 / options.hueSteps / kDegrees;
        for (int c = 0; c < options.chromaSteps; ++c) {
            const double chroma = (c + 0.5) * options.maxChroma / options.chromaSteps;
            const OkLabColor cell{picked.L, chroma * std::cos(angle), chroma * std::sin(angle)};
            // Hue-major layout, matching GamutWheel::at. The distance is narrowed to float.
            wheel.distance[static_cast<std::size_t>(h * options.chromaSteps + c)] =
                static_cast<float>(index.nearest(cell).distance);
        }
    }
    for (const auto& paint : mixes.paints()) {
        // Each paint goes hex → RGB → L*a*b* → OkLab. A malformed hex throws FormatError out of
        // the whole call.
        wheel.paints.push_back({paint.code, paint.hex, wheelPoint(labToOkLab(rgbToLab(RgbColor::fromHex(paint.hex))))});
    }
    return wheel;
}

}  // namespace hueloom::palette_mixer
