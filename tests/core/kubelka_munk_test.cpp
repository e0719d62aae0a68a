/*
 * Tests Kubelka–Munk spectral reflectance. A reflectance spectrum is turned into XYZ under the D65
 * white point and then into sRGB and Oklab. The opaque-film formula gives reflectance from K/S.
 * Mixtures combine absorption K and scattering S, each weighted by concentration, before
 * reflectance is taken. Concentrations that are invalid or that add up to zero throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "common/errors.h"
#include "palette_mixer/conversions.h"
#include "spectral/kubelka_munk.h"

using namespace hueloom;
using namespace hueloom::spectral;

namespace {
// Builds a spectrum with the same value at every sample.
Spectrum81 flat(double value) {
    Spectrum81 spectrum;
    spectrum.fill(value);
    return spectrum;
}
}  // namespace

TEST(KubelkaMunk, PerfectReflectorIsTheD65White) {
    const auto xyz = reflectanceToXyz(flat(1.0));
    // A reflector that returns every wavelength reproduces the D65 white point, which has Y = 100.
    EXPECT_NEAR(xyz.x, 95.047, 1e-9);
    EXPECT_NEAR(xyz.y, 100.0, 1e-9);
    EXPECT_NEAR(xyz.z, 108.883, 1e-9);
    const auto color = colorOfReflectance(flat(1.0));
    EXPECT_EQ(color.rgb, (palette_mixer::RgbColor{255, 255, 255}));
    EXPECT_NEAR(color.oklab.L, 1.0, 1e-3);
    EXPECT_NEAR(color.oklab.a, 0.0, 1e-3);
    EXPECT_NEAR(color.oklab.b, 0.0, 1e-3);
}

TEST(KubelkaMunk, EighteenPercentGreyIsMiddleGrey) {
    const auto xyz = reflectanceToXyz(flat(0.18));
    const auto lab = palette_mixer::xyzToLab(xyz);
    // L* = 116·0.18^(1/3) − 16 ≈ 49.49. A flat spectrum has no chroma.
    EXPECT_NEAR(lab.L, 49.5, 0.05);
    EXPECT_NEAR(std::hypot(lab.a, lab.b), 0.0, 1e-6);
    const auto color = colorOfReflectance(flat(0.18));
    EXPECT_EQ(color.rgb.r, color.rgb.g);
    EXPECT_EQ(color.rgb.g, color.rgb.b);
    // Linear 0.18 encodes to about 0.461 in sRGB, and × 255 ≈ 117.6 rounds to 118.
    EXPECT_EQ(color.rgb.r, 118);
}

TEST(KubelkaMunk, ReflectanceOfAnOpaqueFilm) {
    struct Case {
        double kOverS, reflectance;
    };
    // R∞ = 1 + K/S − √((K/S)² + 2 K/S); the inverse is K/S = (1 − R)² / 2R.
    for (const Case c : {Case{0.0, 1.0}, Case{0.16 / 1.2, 0.6}, Case{(0.9 * 0.9) / 0.2, 0.1},
                         Case{std::numeric_limits<double>::infinity(), 0.0}}) {
        // For K/S = 0.1333…, R = 1.1333 − √(0.01778 + 0.2667) = 1.1333 − 0.5333 = 0.6. An infinite
        // K/S absorbs everything and gives 0.
        EXPECT_NEAR(reflectanceFromKOverS(c.kOverS), c.reflectance, 1e-12) << c.kOverS;
    }
}

TEST(KubelkaMunk, MixturesWeighKAndSByConcentration) {
    // Paint A absorbs in the first half of the spectrum, paint B in the second.
    Spectrum81 kA{}, kB{}, sA = flat(1.0), sB = flat(3.0);
    for (std::size_t i = 0; i < kSamples; ++i) {
        kA[i] = i < kSamples / 2 ? 2.0 : 0.0;
        kB[i] = i < kSamples / 2 ? 0.0 : 6.0;
    }
    const MixComponent mix[] = {{kA, sA, 3.0}, {kB, sB, 1.0}};
    const auto r = mixReflectance(mix);
    // First sample: K = 3·2, S = 3·1 + 1·3 → K/S = 1. Last: K = 6, S = 6 → 1.
    EXPECT_NEAR(r.front(), reflectanceFromKOverS(1.0), 1e-12);
    EXPECT_NEAR(r.back(), reflectanceFromKOverS(1.0), 1e-12);

    // Only ratios of concentrations matter.
    const MixComponent scaled[] = {{kA, sA, 30.0}, {kB, sB, 10.0}};
    // Multiplying both concentrations by ten must give bit-identical results.
    EXPECT_EQ(mixReflectance(scaled), r);

    // A paint at concentration zero changes nothing.
    const MixComponent alone[] = {{kA, sA, 1.0}, {kB, sB, 0.0}};
    // With B at zero concentration, the mixture's K and S are A's alone.
    EXPECT_EQ(mixReflectance(alone), reflectance(kA, sA));
}

TEST(KubelkaMunk, FilmThatNeitherAbsorbsNorScattersIsWhite) {
    const Spectrum81 none{};
    const Spectrum81 absorbs = flat(1.0);
    // With no absorption and no scattering, all light comes back. With absorption but no
    // scattering, K/S is infinite and nothing comes back.
    EXPECT_EQ(reflectance(none, none), flat(1.0));
    EXPECT_EQ(reflectance(absorbs, none), flat(0.0));
}

TEST(KubelkaMunk, RejectsBadConcentrations) {
    const Spectrum81 k = flat(1.0), s = flat(1.0);
    // Negative, NaN and infinite concentrations are each rejected, even next to a valid component.
    for (double bad : {-0.5, std::nan(""), std::numeric_limits<double>::infinity()}) {
        const MixComponent mix[] = {{k, s, 1.0}, {k, s, bad}};
        EXPECT_THROW(mixReflectance(mix), InvalidArgumentError) << bad;
    }
    const MixComponent zero[] = {{k, s, 0.0}, {k, s, 0.0}};
    // A mixture whose concentrations add up to zero has nothing to weigh by, and an empty mixture
    // has no components at all; both throw.
    EXPECT_THROW(mixReflectance(zero), InvalidArgumentError);
    EXPECT_THROW(mixReflectance(std::span<const MixComponent>{}), InvalidArgumentError);
}
