#pragma once
// Prepares palette proposals and recognises stale ones. The screen that owns
// the service calls beginAnalysis on its own thread, runs analyzeImage on the
// request's message in a background worker, and hands the result to
// finishAnalysis back on its thread: only the newest request's result comes
// through, so overlapping requests resolve to the last one started.
#include <cstdint>
#include <optional>

#include "imaging/pixel_buffer.h"
#include "palette_mixer/image_analysis.h"

namespace hueloom::palette_mixer {

// Proposals are computed on a copy whose longer side is at most this long.
inline constexpr int kAnalysisMaxSide = 100;

class ImageAnalysisService {
public:
    struct Request {
        std::uint64_t id = 0;
        ImageAnalysisMessage message;
    };

    // Matches against the embedded paint catalogue.
    ImageAnalysisService() = default;
    // Matches against the given paints instead.
    explicit ImageAnalysisService(PaintList paints) : paints_(std::move(paints)) {}

    // Counts a new request and copies what the worker needs: the picture,
    // reduced by area averaging when its longer side exceeds 100 pixels, and
    // the paints. Throws InvalidArgumentError for an inconsistent buffer.
    Request beginAnalysis(const imaging::PixelBuffer& image);

    // The result when `request` is still the newest one, otherwise nothing.
    std::optional<ImageAnalysisResult> finishAnalysis(const Request& request, ImageAnalysisResult result) const;

    // Begin, analyse and finish in one call, on the calling thread.
    std::optional<ImageAnalysisResult> analyze(const imaging::PixelBuffer& image);

    // Only grows; 0 before the first request.
    std::uint64_t requestCounter() const { return requestCounter_; }

private:
    std::uint64_t requestCounter_ = 0;
    std::optional<PaintList> paints_;
};

}  // namespace hueloom::palette_mixer
