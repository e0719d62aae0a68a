/*
 * Turns a picture into a request for the background worker and filters out stale results.
 * beginAnalysis checks the buffer, advances the request counter, shrinks the picture when it is
 * larger than the analysis size, and copies the pixels and paints into the message. finishAnalysis
 * compares the request's id with the counter, so only the most recently begun request yields a
 * result. analyze chains both steps on the calling thread.
 */
#include "palette_mixer/image_analysis_service.h"

#include "common/errors.h"
#include "imaging/area_reduction.h"

namespace hueloom::palette_mixer {

ImageAnalysisService::Request ImageAnalysisService::beginAnalysis(const imaging::PixelBuffer& image) {
    if (!image.hasConsistentSize() || image.width < 0 || image.height < 0) {
        throw InvalidArgumentError("image", static_cast<double>(image.bytes.size()),
                                   "must hold width × height RGBA pixels");
    }
    Request request;
    // Pre-increment gives the first request id 1; each later begin makes every earlier id unequal
    // to the counter and so stale.
    request.id = ++requestCounter_;
    const imaging::ImageSize target = imaging::fitLongerSide({image.width, image.height}, kAnalysisMaxSide);
    if (target.width != image.width || target.height != image.height) {
        imaging::PixelBuffer small = imaging::reduceByAreaAverage(image, target);
        request.message.pixelData = std::move(small.bytes);
    } else {
        request.message.pixelData = image.bytes;
    }
    request.message.width = target.width;
    request.message.height = target.height;
    // The paints are copied into the message, so the worker reads its own list and never the
    // service's.
    request.message.paints = paints_ ? *paints_ : PaintCatalog::loadEmbedded();
    return request;
}

std::optional<ImageAnalysisResult> ImageAnalysisService::finishAnalysis(const Request& request,
                                                                        ImageAnalysisResult result) const {
    if (request.id != requestCounter_) return std::nullopt;
    return result;
}

std::optional<ImageAnalysisResult> ImageAnalysisService::analyze(const imaging::PixelBuffer& image) {
    const Request request = beginAnalysis(image);
    return finishAnalysis(request, analyzeImage(request.message));
}

}  // namespace hueloom::palette_mixer
