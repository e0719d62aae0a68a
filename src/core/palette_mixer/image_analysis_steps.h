#pragma once
// The picture's palette proposal with its clustering as a replaceable step:
// analyzeImage clusters with kMeansFast; the literal reference
// (core_reference/image_analysis_literal.h) runs the same analysis with
// kMeansLiteral, so the two can differ only there.
#include <vector>

#include "color_science/color_records.h"
#include "imaging/lab_kmeans.h"
#include "palette_mixer/image_analysis.h"

namespace hueloom::palette_mixer {

using ClusterColours = imaging::KMeansResult<color_science::LabColor> (*)(
    const std::vector<color_science::LabColor>& samples, const imaging::KMeansOptions& options);

ImageAnalysisResult analyzeImageWith(const ImageAnalysisMessage& message, ClusterColours cluster);

}  // namespace hueloom::palette_mixer
