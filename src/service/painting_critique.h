#pragma once
// The engine's critique of a photographed painting, without a chat model:
// its values (range, key, the light/dark balance of a two-value notan) and
// its colour (dominant hues, saturation spread, temperature), measured on the
// picture and told with the numbers.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "imaging/pixel_buffer.h"

namespace hueloom::service {

struct PaintingMeasures {
    double darkest = 0, median = 0, lightest = 0;  // OkLab lightness, 2nd, 50th and 98th percentile
    double meanLightness = 0;
    double darkShare = 0;        // notan: share darker than the middle of the value range
    double greyShare = 0;        // share of pixels with hardly any chroma
    double chromaLow = 0, chromaMedian = 0, chromaHigh = 0;  // 10th, 50th, 90th percentile
    std::vector<std::pair<std::string, double>> hues;  // hue name and share of the coloured pixels, largest first
    double warmShare = 0;        // of the coloured pixels, those nearer orange than blue
};

// Measures at most about 65,000 pixels, evenly spread. An empty picture gives nothing.
std::optional<PaintingMeasures> measurePainting(const imaging::PixelBuffer& picture);

// The measures in a painter's words, paragraph by paragraph.
std::vector<std::string> critiqueParagraphs(const PaintingMeasures& measures);

// The picture of a critique request (base64 JPEG, as the application sends
// it, optionally with a "data:" prefix) decoded with libjpeg, its longest
// side shrunk to at most about 1024; nothing when it is not a readable JPEG.
std::optional<imaging::PixelBuffer> decodePicture(const std::string& base64);
std::optional<imaging::PixelBuffer> decodeJpeg(const unsigned char* bytes, std::size_t length);

}  // namespace hueloom::service
