#pragma once
// The size a picture is decoded at: its longest side is capped so that every
// buffer stays within 2048 × 2048 × 4 bytes; smaller pictures keep their size.

namespace hueloom::imaging {

inline constexpr int kMaxLoadedSide = 2048;

struct ImageSize {
    int width = 0;
    int height = 0;
    bool operator==(const ImageSize&) const = default;
};

// Wider than tall: the width becomes 2048; otherwise (ties included) the height
// does. The other side keeps the aspect ratio, rounded halves away from zero,
// and never drops below one pixel. Sizes within the cap come back unchanged.
ImageSize downsampledSize(ImageSize source);

}  // namespace hueloom::imaging
