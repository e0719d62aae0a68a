/*
 * Checks conversions between 8-bit sRGB, XYZ and Lab. It covers the gamma and Lab branch
 * thresholds, clamping and half-away rounding back to 8 bits, and a lossless round trip over a
 * grid of colours. It also checks how XYZ records validate their components, the text forms of the
 * records, and the shared rounding helper.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "color_science/conversions.h"
#include "common/errors.h"
#include "common/rounding.h"

namespace cs = hueloom::color_science;

TEST(ColorScienceConversions, WhiteHasTheTenDegreeOffset) {
    const auto xyz = cs::srgbToXyz(255, 255, 255);
    EXPECT_NEAR(xyz.x(), 0.95047, 1e-7);
    EXPECT_NEAR(xyz.y(), 1.0000001, 1e-9);
    EXPECT_NEAR(xyz.z(), 1.08883, 1e-7);
    // a and b are not zero for sRGB white, so Lab is taken against a white other than the one sRGB
    // white maps to in XYZ.
    const auto lab = cs::xyzToLab(xyz);
    EXPECT_NEAR(lab.L, 100.0, 0.001);
    EXPECT_NEAR(lab.a, 0.41, 0.01);
    EXPECT_NEAR(lab.b, -0.98, 0.01);
}

TEST(ColorScienceConversions, GammaBranchesAtTheirThresholds) {
    // Each threshold value itself takes the linear branch, while larger values use the power
    // curve.
    EXPECT_DOUBLE_EQ(cs::srgbGammaInverse(0.04045), 0.04045 / 12.92);
    EXPECT_DOUBLE_EQ(cs::srgbGammaInverse(0.5), std::pow((0.5 + 0.055) / 1.055, 2.4));
    EXPECT_DOUBLE_EQ(cs::srgbGamma(0.0031308), 12.92 * 0.0031308);
    EXPECT_DOUBLE_EQ(cs::srgbGamma(0.5), 1.055 * std::pow(0.5, 1 / 2.4) - 0.055);
    // No clamping on either side.
    EXPECT_GT(cs::srgbGamma(2.0), 1.0);
    EXPECT_LT(cs::srgbGamma(-1.0), 0.0);
}

TEST(ColorScienceConversions, LabFThresholdAndLinearBranch) {
    const double epsilon = 216.0 / 24389.0;
    // At epsilon exactly the linear branch is taken, and zero maps to 16/116 on that branch.
    EXPECT_DOUBLE_EQ(cs::labF(epsilon), (903.2962962962963 * epsilon + 16) / 116);
    EXPECT_DOUBLE_EQ(cs::labF(0.5), std::pow(0.5, 1.0 / 3.0));
    EXPECT_DOUBLE_EQ(cs::labF(0), 16.0 / 116.0);
}

TEST(ColorScienceConversions, XyzToSrgbClampsAndRoundsHalvesAwayFromZero) {
    struct Case {
        const char* what;
        cs::XyzColor xyz;
        cs::SrgbColor expected;
    };
    const Case cases[] = {
        {"black", cs::XyzColor(0, 0, 0), {0, 0, 0}},
        {"white", cs::srgbToXyz(255, 255, 255), {255, 255, 255}},
        {"over-bright clamps to 255", cs::XyzColor(2, 2, 2), {255, 255, 255}},
        {"pure x: negative green clamps to 0, blue 0.1822 x 255 = 46.45", cs::XyzColor(0.5, 0, 0), {255, 0, 46}},
    };
    for (const auto& c : cases) {
        // On a mismatch, the actual colour is printed in its text form.
        EXPECT_EQ(cs::xyzToSrgb(c.xyz), c.expected) << c.what << ": " << cs::xyzToSrgb(c.xyz).toString();
    }
}

TEST(ColorScienceConversions, RoundTripThroughLabKeepsEightBitColours) {
    // Steps of 15, 17 and 51 each divide 255, so every channel reaches both 0 and 255. That gives
    // 18 × 16 × 6 = 1728 colours in all.
    for (int r = 0; r < 256; r += 15) {
        for (int g = 0; g < 256; g += 17) {
            for (int b = 0; b < 256; b += 51) {
                const auto back = cs::xyzToSrgb(cs::labToXyz(cs::xyzToLab(cs::srgbToXyz(r, g, b))));
                EXPECT_EQ(back, (cs::SrgbColor{r, g, b})) << r << "," << g << "," << b;
            }
        }
    }
}

TEST(ColorScienceConversions, LabToXyzClampsNegativeComponents) {
    // An L of 0 with a large b drives z below zero, and z is clamped to exactly 0.0 rather than
    // rejected.
    const auto xyz = cs::labToXyz(cs::LabColor{0, 0, 200});
    EXPECT_EQ(xyz.z(), 0.0);
    EXPECT_GE(xyz.x(), 0.0);
    EXPECT_GE(xyz.y(), 0.0);
}

TEST(ColorScienceConversions, ColorToLabIgnoresAlpha) {
    // The top byte is ignored, and the lower three bytes are red, green and blue in that order.
    EXPECT_EQ(cs::colorToLab(0xFF336699u), cs::colorToLab(0x00336699u));
    EXPECT_EQ(cs::colorToLab(0xFF336699u), cs::xyzToLab(cs::srgbToXyz(0x33, 0x66, 0x99)));
}

TEST(ColorScienceRecords, XyzRejectsNegativeComponentsInOrder) {
    struct Case {
        double x, y, z;
        const char* name;
        double value;
    };
    const Case cases[] = {
        {-0.1, 0.5, 0.5, "x", -0.1},
        {0.5, -2, 0.5, "y", -2},
        {0.5, 0.5, -1e-9, "z", -1e-9},
        {-1, -2, -3, "x", -1},  // x is checked first
    };
    // Components are checked in the order x, y, z. The first negative one is reported with its
    // name and value.
    for (const auto& c : cases) {
        try {
            cs::XyzColor(c.x, c.y, c.z);
            ADD_FAILURE() << "no error for component " << c.name;
        } catch (const hueloom::InvalidArgumentError& error) {
            EXPECT_EQ(error.name(), c.name);
            EXPECT_EQ(error.value(), c.value);
            EXPECT_EQ(error.message(), "must be non-negative");
        }
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN and -0.0 both pass, since neither compares below zero.
    EXPECT_NO_THROW(cs::XyzColor(nan, nan, nan));
    EXPECT_NO_THROW(cs::XyzColor(-0.0, 0, 0));
}

TEST(ColorScienceRecords, TextForms) {
    // Doubles print with at least one decimal place, while sRGB channels print as integers.
    EXPECT_EQ(cs::LabColor({100, 0.5, -1}).toString(), "Lab(100.0, 0.5, -1.0)");
    EXPECT_EQ(cs::SrgbColor({1, 2, 3}).toString(), "sRGB(1, 2, 3)");
    EXPECT_EQ(cs::XyzColor(0.25, 1, 0).toString(), "XYZ(0.25, 1.0, 0.0)");
}

TEST(Rounding, HalvesGoAwayFromZeroNotToEven) {
    // Unlike round-half-to-even, 0.5 and 2.5 go up and -0.5 and -2.5 go down. The largest double
    // below 2.5 must still give 2.
    const std::pair<double, long long> cases[] = {
        {0.5, 1}, {1.5, 2}, {2.5, 3}, {127.5, 128}, {-0.5, -1}, {-2.5, -3}, {2.4999999999999996, 2}, {0.0, 0},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(hueloom::roundHalfAwayFromZero(value), expected) << value;
}
