/*
 * Reads a WebP file whole into memory, asks libwebp for its features, and decodes a still picture
 * straight into a PixelBuffer already sized by downsampledSize, so libwebp does the scaling
 * itself. isWebpFile only compares the 12-byte RIFF header and rewinds, so the same FILE* can then
 * go to decodeStillWebp. Every failure ends in failToOpen with a reason in the user's words.
 */
#include "webp_decoder.h"

#include <webp/decode.h>

#include <cstring>
#include <vector>

#include "imaging/downsampling.h"
#include "read_failure.h"

namespace hueloom::imageio {

namespace {

// The "RIFF" tag, a 4-byte size and the "WEBP" tag: the bytes isWebpFile compares.
constexpr std::size_t kContainerHeaderBytes = 12;
// A WebP is decoded from memory; a photograph's file is far below this.
constexpr long kMaxWebpFileBytes = 256L * 1024 * 1024;

// The size comes from seeking to the end, and rewind returns to the start before fread. A negative
// ftell, a file over 256 MiB or a short read each end in failToOpen.
std::vector<std::uint8_t> readWhole(const std::string& path, std::FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) failToOpen(path, "the file cannot be read");
    const long size = std::ftell(file);
    std::rewind(file);
    if (size < 0) failToOpen(path, "the file cannot be read");
    if (size > kMaxWebpFileBytes) failToOpen(path, "the file is too large to open");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) failToOpen(path, "the file cannot be read");
    return bytes;
}

// libwebp's codes, in the user's words.
std::string statusReason(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return "the file is cut off (truncated)";
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "a WebP feature Hueloom cannot read";
        default: return "the image data is broken";
    }
}

}  // namespace

bool isWebpFile(std::FILE* file) {
    char header[kContainerHeaderBytes] = {};
    // Rewinding on both sides makes the check independent of the stream's position and leaves it
    // at the start for the decoder.
    std::rewind(file);
    const std::size_t read = std::fread(header, 1, kContainerHeaderBytes, file);
    std::rewind(file);
    return read == kContainerHeaderBytes && std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WEBP", 4) == 0;
}

std::optional<imaging::PixelBuffer> decodeStillWebp(const std::string& path, std::FILE* file) {
    const std::vector<std::uint8_t> bytes = readWhole(path, file);
    WebPDecoderConfig config;
    if (!WebPInitDecoderConfig(&config)) failToOpen(path, "the WebP decoder cannot start");
    const VP8StatusCode header = WebPGetFeatures(bytes.data(), bytes.size(), &config.input);
    if (header != VP8_STATUS_OK) failToOpen(path, statusReason(header));
    if (config.input.has_animation) return std::nullopt;
    checkSourceSize(path, config.input.width, config.input.height);

    const imaging::ImageSize source{config.input.width, config.input.height};
    const imaging::ImageSize target = imaging::downsampledSize(source);
    imaging::PixelBuffer picture(target.width, target.height);
    // Scaling is switched on only when downsampledSize shrank the picture, so libwebp writes the
    // target size directly.
    if (target != source) {
        config.options.use_scaling = 1;
        config.options.scaled_width = target.width;
        config.options.scaled_height = target.height;
    }
    config.output.colorspace = MODE_RGBA;
    // The output is picture's own buffer: WebPDecode writes RGBA rows of width × kBytesPerPixel
    // bytes there, and WebPFreeDecBuffer leaves that external memory to the PixelBuffer.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = picture.bytes.data();
    config.output.u.RGBA.stride = target.width * imaging::kBytesPerPixel;
    config.output.u.RGBA.size = picture.bytes.size();
    const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
    WebPFreeDecBuffer(&config.output);
    if (status != VP8_STATUS_OK) failToOpen(path, statusReason(status));
    return picture;
}

}  // namespace hueloom::imageio
