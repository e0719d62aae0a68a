#include "truncation_check.h"

#include "image_reader.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace hueloom::imageio {

namespace {

// The end of a complete JPEG or GIF lies in its last bytes; a file's start
// holds the BMP header.
constexpr qint64 kTailBytes = 64 * 1024;
constexpr qint64 kBmpHeaderBytes = 54;
constexpr char kGifTrailer = 0x3B;

std::uint32_t littleEndian32(const QByteArray& bytes, int offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

std::uint16_t littleEndian16(const QByteArray& bytes, int offset) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[offset]) |
                                      (static_cast<std::uint8_t>(bytes[offset + 1]) << 8));
}

QByteArray readTail(QFile& file) {
    const qint64 start = file.size() > kTailBytes ? file.size() - kTailBytes : 0;
    file.seek(start);
    return file.read(kTailBytes);
}

// Entropy-coded data never contains FF D9 or FF DA (FF bytes are stuffed), so
// an end marker after the last start-of-scan marker means the file is whole.
bool jpegTruncated(QFile& file) {
    const QByteArray tail = readTail(file);
    const qsizetype lastScan = tail.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const qsizetype end = tail.lastIndexOf(QByteArray("\xFF\xD9", 2));
    return end < 0 || end < lastScan;
}

bool gifTruncated(QFile& file) {
    const QByteArray tail = readTail(file);
    return tail.isEmpty() || tail.back() != kGifTrailer;
}

bool bmpTruncated(QFile& file) {
    constexpr std::uint32_t kInfoHeaderMinimum = 40;
    constexpr std::uint32_t kUncompressed = 0, kBitFields = 3;
    const QByteArray header = file.read(kBmpHeaderBytes);
    if (header.size() < kBmpHeaderBytes || littleEndian32(header, 14) < kInfoHeaderMinimum) return false;
    const std::uint32_t compression = littleEndian32(header, 30);
    if (compression != kUncompressed && compression != kBitFields) return false;
    const qint64 pixelOffset = littleEndian32(header, 10);
    const qint64 width = static_cast<std::int32_t>(littleEndian32(header, 18));
    const qint64 height = std::llabs(static_cast<std::int32_t>(littleEndian32(header, 22)));
    const qint64 bitsPerPixel = littleEndian16(header, 28);
    // Absurd sizes are refused by the size check; keep the arithmetic small.
    if (width <= 0 || width > kMaxSourceSide || height > kMaxSourceSide) return false;
    const qint64 rowBytes = (width * bitsPerPixel + 31) / 32 * 4;
    return pixelOffset + rowBytes * height > file.size();
}

}  // namespace

bool looksTruncated(const QString& path, const QByteArray& format) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;  // the decoder reports the read error
    if (format == "jpeg" || format == "jpg") return jpegTruncated(file);
    if (format == "gif") return gifTruncated(file);
    if (format == "bmp" || format == "dib") return bmpTruncated(file);
    return false;
}

}  // namespace hueloom::imageio
