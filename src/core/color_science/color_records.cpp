/*
 * Validates XYZ components on construction and renders the three colour records as text. Lab and
 * XYZ format their doubles with formatNumber, while sRGB prints plain integers.
 */
#include "color_science/color_records.h"

#include "common/errors.h"
#include "common/number_format.h"

namespace hueloom::color_science {

namespace {
double requireNonNegative(const char* name, double value) {
    // NaN compares false and is let through on purpose.
    if (value < 0) throw InvalidArgumentError(name, value, "must be non-negative");
    return value;
}
}  // namespace

// Members initialise in declaration order x, y, z, so the first negative component is the one
// named; for example (−1, −2, 0) reports "x".
XyzColor::XyzColor(double x, double y, double z)
    : x_(requireNonNegative("x", x)), y_(requireNonNegative("y", y)), z_(requireNonNegative("z", z)) {}

std::string LabColor::toString() const {
    return "Lab(" + formatNumber(L) + ", " + formatNumber(a) + ", " + formatNumber(b) + ")";
}

std::string XyzColor::toString() const {
    return "XYZ(" + formatNumber(x_) + ", " + formatNumber(y_) + ", " + formatNumber(z_) + ")";
}

std::string SrgbColor::toString() const {
    return "sRGB(" + std::to_string(r) + ", " + std::to_string(g) + ", " + std::to_string(b) + ")";
}

}  // namespace hueloom::color_science
