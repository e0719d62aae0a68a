#pragma once
// The geometric cutout's own L*a*b* conversion: the 2-degree D65 white and the
// rounded CIE constants (0.008856, 903.3), deliberately not the image-side
// conversion of color_science, so its palette matches the filter's tuning.
#include <array>
#include <cstdint>

namespace hueloom::imaging {

struct CutoutLab {
    double L = 0, a = 0, b = 0;
    bool operator==(const CutoutLab&) const = default;
};

using Rgb8 = std::array<std::uint8_t, 3>;

CutoutLab rgbToLab(int r, int g, int b);
// Rounded half away from zero, then clamped to 0..255.
Rgb8 labToRgb(const CutoutLab& lab);
double labDist(const CutoutLab& p, const CutoutLab& q);

// The same conversion as rgbToLab, with the per-channel linearisation read
// from a table (8-bit input has only 256 values); equal to the bit.
class CutoutLabConverter {
public:
    CutoutLabConverter();
    CutoutLab operator()(int r, int g, int b) const;

private:
    std::array<double, 256> linear_;
};

}  // namespace hueloom::imaging
