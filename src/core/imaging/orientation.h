#pragma once
// Turns a picture upright by the orientation a camera records (the EXIF
// values: 1 upright, 2 mirrored, 3 upside down, 4 mirrored upside down,
// 5 to 8 the same four turned a quarter, their sides swapped).
#include "imaging/pixel_buffer.h"

namespace hueloom::imaging {

inline constexpr int kUpright = 1;

// True for the orientations whose upright picture has width and height swapped.
bool orientationSwapsSides(int orientation) noexcept;

// The picture as it should be seen; an unknown value leaves it as it is.
PixelBuffer applyOrientation(PixelBuffer stored, int orientation);

}  // namespace hueloom::imaging
