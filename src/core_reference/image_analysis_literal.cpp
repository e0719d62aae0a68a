/*
 * Runs the shared analysis pipeline, analyzeImageWith, with kMeansLiteral over Lab colours as its
 * clustering step.
 */
#include "core_reference/image_analysis_literal.h"

#include "core_reference/lab_kmeans_literal.h"
#include "palette_mixer/image_analysis_steps.h"

namespace hueloom::palette_mixer {

ImageAnalysisResult analyzeImageLiteral(const ImageAnalysisMessage& message) {
    return analyzeImageWith(message, imaging::kMeansLiteral<color_science::LabColor>);
}

}  // namespace hueloom::palette_mixer
