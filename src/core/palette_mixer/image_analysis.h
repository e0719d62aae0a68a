#pragma once
// Proposes a palette for a picture: its dominant colours (k-means with up to
// 8 centres on L*a*b*), near-duplicates merged, each matched to the nearest
// catalogue paint in OkLab, ordered by how much of the picture they stand
// for, with Titanium White and Ivory Black appended when the picture has very
// light or very dark areas that no proposed paint covers.
#include <cstdint>
#include <vector>

#include "palette_mixer/paint_catalog.h"

namespace hueloom::palette_mixer {

// What the background analysis receives: the (already reduced) pixels and
// the paints to match against.
struct ImageAnalysisMessage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixelData;  // RGBA, row-major
    PaintList paints;
};

struct MatchedPaint {
    PaintColor paint;
    bool operator==(const MatchedPaint&) const = default;
};

struct ImageAnalysisResult {
    std::vector<MatchedPaint> matchedPaints;  // possibly empty
    bool operator==(const ImageAnalysisResult&) const = default;
};

// Pure. A picture without an opaque pixel, or an empty paint list, gives an
// empty proposal. Pixels beyond the end of pixelData are skipped, not read.
ImageAnalysisResult analyzeImage(const ImageAnalysisMessage& message);

}  // namespace hueloom::palette_mixer
