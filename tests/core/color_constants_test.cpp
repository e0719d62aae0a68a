#include <gtest/gtest.h>

#include <cmath>

#include "common/color_constants.h"

namespace cc = hueloom::color_constants;

namespace {

cc::Matrix3 product(const cc::Matrix3& a, const cc::Matrix3& b) {
    cc::Matrix3 out{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) out[i][j] = cc::applyRow(a, i, b[0][j], b[1][j], b[2][j]);
    }
    return out;
}

void expectIdentity(const cc::Matrix3& m, double tolerance, const char* what) {
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            EXPECT_NEAR(m[i][j], i == j ? 1.0 : 0.0, tolerance) << what << " [" << i << "][" << j << "]";
        }
    }
}

}  // namespace

// A digit lost or changed in one of the shared matrices breaks the
// relations between them long before it shows in a picture.
TEST(ColorConstants, TheInversesUndoTheForwardMatrices) {
    // The bounds sit just above what the printed digits allow: the
    // double-precision inverse belongs to the unrounded primaries.
    expectIdentity(product(cc::kXyzToSrgb, cc::kSrgbToXyz), 5e-5, "double-precision inverse");
    expectIdentity(product(cc::kXyzToSrgbSevenDigits, cc::kSrgbToXyz), 3e-7, "seven-digit inverse");
    expectIdentity(product(cc::kOkLabToLmsRoot, cc::kLmsRootToOkLab), 1e-7, "OkLab L, a, b");
    expectIdentity(product(cc::kLmsToSrgb, cc::kSrgbToLms), 1e-9, "OkLab cone responses");
}

TEST(ColorConstants, SrgbWhiteLandsOnTheD65WhitesAndOkLabWhiteIsNeutral) {
    for (std::size_t row = 0; row < 3; ++row) {
        EXPECT_NEAR(cc::applyRow(cc::kSrgbToXyz, row, 1, 1, 1), cc::kWhiteD65[row], 2e-7) << row;
        EXPECT_NEAR(cc::kWhiteD65Percent[row], cc::kWhiteD65[row] * 100, 1e-12) << row;
        // The 10° white is a different observer's, close to but not the 2° one.
        EXPECT_NEAR(cc::kWhiteD65TenDegree[row], cc::kWhiteD65[row], 0.016) << row;
    }
    const double l = std::cbrt(cc::applyRow(cc::kSrgbToLms, 0, 1, 1, 1));
    const double m = std::cbrt(cc::applyRow(cc::kSrgbToLms, 1, 1, 1, 1));
    const double s = std::cbrt(cc::applyRow(cc::kSrgbToLms, 2, 1, 1, 1));
    EXPECT_NEAR(cc::applyRow(cc::kLmsRootToOkLab, 0, l, m, s), 1.0, 1e-7);
    EXPECT_NEAR(cc::applyRow(cc::kLmsRootToOkLab, 1, l, m, s), 0.0, 1e-7);
    EXPECT_NEAR(cc::applyRow(cc::kLmsRootToOkLab, 2, l, m, s), 0.0, 1e-7);
}
