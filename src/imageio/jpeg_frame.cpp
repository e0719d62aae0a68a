/*
 * Walks a JPEG's marker segments up to the first start-of-scan to predict how much coefficient
 * memory libjpeg will need. The frame header supplies the size and each component's sampling
 * factors. The first scan header then tells whether the picture decodes band by band, which
 * answers 0, or is held whole, in which case coefficientBytes sizes every component's block grid.
 * A read error or malformed segment also answers 0.
 */
#include "jpeg_frame.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <vector>

namespace hueloom::imageio {

namespace {

constexpr int kMarkerPrefix = 0xFF;
constexpr int kStartOfImage = 0xD8, kStartOfScan = 0xDA, kEndOfImage = 0xD9;
constexpr int kBlockSide = 8, kCoefficientsPerBlock = 64, kBytesPerCoefficient = 2;
// Markers with no length field: RST0..RST7, SOI, EOI, TEM.
bool standsAlone(int marker) { return (marker >= 0xD0 && marker <= 0xD9) || marker == 0x01; }
// Start-of-frame markers (C0..CF but DHT C4, JPG C8 and DAC CC).
bool isFrame(int marker) { return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC; }
// Baseline, extended sequential and their arithmetic and lossless kin
// decode band by band when every scan holds every component.
bool isProgressive(int marker) { return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE; }

struct Component {
    int horizontal = 1, vertical = 1;
};

struct Frame {
    int marker = 0;
    std::int64_t width = 0, height = 0;
    std::vector<Component> components;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::int64_t ceilDiv(std::int64_t a, std::int64_t b) { return (a + b - 1) / b; }

// libjpeg's whole-picture coefficient arrays, rounded to whole MCUs.
std::int64_t coefficientBytes(const Frame& frame) {
    int maxH = 1, maxV = 1;
    for (const Component& c : frame.components) {
        maxH = std::max(maxH, c.horizontal);
        maxV = std::max(maxV, c.vertical);
    }
    std::int64_t bytes = 0;
    for (const Component& c : frame.components) {
        // Blocks are the component's share of the picture in 8-pixel units, rounded up to a
        // multiple of its sampling factor (whole MCUs). For 4:2:0 at 100 × 100, luma (2,2) gets
        // ceil(200/16) = 13, rounded to 14, so 14 × 14 blocks make 25088 bytes. Each chroma (1,1)
        // gets 7 × 7 blocks, 6272 bytes, for 37632 in all.
        const std::int64_t columns = ceilDiv(ceilDiv(frame.width * c.horizontal, maxH * kBlockSide), c.horizontal) * c.horizontal;
        const std::int64_t rows = ceilDiv(ceilDiv(frame.height * c.vertical, maxV * kBlockSide), c.vertical) * c.vertical;
        bytes += columns * rows * kCoefficientsPerBlock * kBytesPerCoefficient;
    }
    return bytes;
}

}  // namespace

std::int64_t wholeJpegCoefficientBytes(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return 0;
    auto byte = [&]() { return std::fgetc(file.get()); };
    if (byte() != kMarkerPrefix || byte() != kStartOfImage) return 0;
    Frame frame;
    for (;;) {
        int marker = byte();
        if (marker != kMarkerPrefix) return 0;
        while (marker == kMarkerPrefix) marker = byte();  // fill bytes
        if (marker == EOF || marker == kEndOfImage) return 0;
        if (standsAlone(marker)) continue;
        const int high = byte(), low = byte();
        if (high == EOF || low == EOF) return 0;
        const int length = (high << 8) | low;
        // The length counts its own two bytes, so a value below 2 cannot describe a segment.
        if (length < 2) return 0;
        std::vector<int> segment(static_cast<std::size_t>(length - 2));
        for (int& value : segment) {
            value = byte();
            if (value == EOF) return 0;
        }
        if (isFrame(marker)) {
            if (segment.size() < 6) return 0;
            frame.marker = marker;
            // segment[0] is the sample precision; height then width follow as big-endian 16-bit
            // values, then one 3-byte entry per component whose middle byte packs horizontal (high
            // nibble) and vertical (low nibble) sampling.
            frame.height = (segment[1] << 8) | segment[2];
            frame.width = (segment[3] << 8) | segment[4];
            const std::size_t count = static_cast<std::size_t>(segment[5]);
            if (segment.size() < 6 + 3 * count) return 0;
            for (std::size_t i = 0; i < count; ++i) {
                const int sampling = segment[6 + 3 * i + 1];
                // A stated factor of 0 is raised to 1 so that coefficientBytes never divides by
                // zero.
                frame.components.push_back({std::max(1, sampling >> 4), std::max(1, sampling & 0x0F)});
            }
        } else if (marker == kStartOfScan) {
            if (frame.components.empty() || segment.empty()) return 0;
            // Only the first scan is inspected: fewer components than the frame has means they
            // arrive in separate scans.
            const bool everyComponent = static_cast<std::size_t>(segment[0]) == frame.components.size();
            return isProgressive(frame.marker) || !everyComponent ? coefficientBytes(frame) : 0;
        }
    }
}

}  // namespace hueloom::imageio
