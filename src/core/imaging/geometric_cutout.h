#pragma once
// The "Geometric Cutout" filter: the image as flat polygons of a few colours,
// like shapes cut from coloured paper with straight scissors.
//
// The image is reduced to at most 800 pixels on its longer side, blurred,
// reduced to `colors` palette colours (k-means in L*a*b*), split into
// 4-connected areas of one colour, cleared of specks, and every area of 50
// pixels or more is outlined, straightened (Douglas–Peucker with tolerance
// 2 × edgeSimplicity) and filled, largest first, over a flat-colour base.
// The result has the working size, not the input's.
#include <cstdint>
#include <vector>

#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

inline constexpr int kGeometricDefaultColors = 8;
inline constexpr int kGeometricDefaultEdgeSimplicity = 2;

struct GeometricCutoutMessage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> data;  // RGBA, row-major
    int colors = kGeometricDefaultColors;
    int edgeSimplicity = kGeometricDefaultEdgeSimplicity;
};

// Pure; uses every core. Throws InvalidArgumentError when the buffer does not
// hold width × height pixels, colors is below 1 or edgeSimplicity below 0.
// An image without an opaque pixel comes back unchanged (but reduced).
PixelBuffer geometricCutoutFilter(const GeometricCutoutMessage& message);

}  // namespace hueloom::imaging
