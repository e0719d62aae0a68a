#pragma once
// The palette proposal with the literal k-means (every sample against every
// centre by plain distance, one thread): the reference analyzeImage must
// match exactly.
#include "palette_mixer/image_analysis.h"

namespace hueloom::palette_mixer {

ImageAnalysisResult analyzeImageLiteral(const ImageAnalysisMessage& message);

}  // namespace hueloom::palette_mixer
