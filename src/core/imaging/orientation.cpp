/*
 * Builds the upright picture by visiting every upright pixel and copying its four bytes from the
 * stored position that storedPosition gives for the orientation. Orientations 5 to 8 swap the
 * sides, so the upright buffer is allocated with width and height exchanged before the copy. Any
 * value outside 2..8, including 1, returns the stored buffer as passed.
 */
#include "imaging/orientation.h"

#include <cstring>

namespace hueloom::imaging {

namespace {

constexpr int kMirrored = 2, kUpsideDown = 3, kMirroredUpsideDown = 4, kTransposed = 5, kTurnedRight = 6,
              kTransverse = 7, kTurnedLeft = 8;

struct Point {
    int x, y;
};

// Where the upright pixel (x, y) lies in the stored picture of size w × h.
Point storedPosition(int orientation, int x, int y, int w, int h) {
    switch (orientation) {
        case kMirrored: return {w - 1 - x, y};
        case kUpsideDown: return {w - 1 - x, h - 1 - y};
        case kMirroredUpsideDown: return {x, h - 1 - y};
        case kTransposed: return {y, x};
        // A stored picture 4 wide and 3 high turns into one 3 wide and 4 high; upright (0, 0)
        // reads stored (0, 2), its bottom-left pixel.
        case kTurnedRight: return {y, h - 1 - x};
        case kTransverse: return {w - 1 - y, h - 1 - x};
        case kTurnedLeft: return {w - 1 - y, x};
        default: return {x, y};
    }
}

}  // namespace

bool orientationSwapsSides(int orientation) noexcept { return orientation >= kTransposed && orientation <= kTurnedLeft; }

PixelBuffer applyOrientation(PixelBuffer stored, int orientation) {
    if (orientation < kMirrored || orientation > kTurnedLeft) return stored;
    const bool swapped = orientationSwapsSides(orientation);
    PixelBuffer upright(swapped ? stored.height : stored.width, swapped ? stored.width : stored.height);
    for (int y = 0; y < upright.height; ++y) {
        for (int x = 0; x < upright.width; ++x) {
            const Point from = storedPosition(orientation, x, y, stored.width, stored.height);
            std::memcpy(upright.pixel(x, y), stored.pixel(from.x, from.y), kBytesPerPixel);
        }
    }
    return upright;
}

}  // namespace hueloom::imaging
