#pragma once
// Colour records of the image side: CIE L*a*b* relative to D65 of the 10°
// observer, XYZ on 0..1, 8-bit sRGB. Distinct from the paint-side records.
#include <string>

namespace hueloom::color_science {

struct LabColor {
    double L = 0, a = 0, b = 0;
    bool operator==(const LabColor&) const = default;
    std::string toString() const;  // "Lab(L, a, b)"
};

// XYZ on a 0..1 scale. Components may not be negative (NaN passes).
class XyzColor {
public:
    // Throws InvalidArgumentError naming "x", "y" or "z" (checked in that order).
    XyzColor(double x, double y, double z);
    double x() const noexcept { return x_; }
    double y() const noexcept { return y_; }
    double z() const noexcept { return z_; }
    bool operator==(const XyzColor&) const = default;
    std::string toString() const;  // "XYZ(x, y, z)"

private:
    double x_, y_, z_;
};

struct SrgbColor {
    int r = 0, g = 0, b = 0;
    bool operator==(const SrgbColor&) const = default;
    std::string toString() const;  // "sRGB(r, g, b)"
};

}  // namespace hueloom::color_science
