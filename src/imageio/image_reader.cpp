#include "image_reader.h"

#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "decoder_messages.h"
#include "imaging/downsampling.h"
#include "jpeg_frame.h"
#include "png_decoder.h"
#include "read_failure.h"
#include "truncation_check.h"
#include "webp_decoder.h"

namespace hueloom::imageio {

namespace {

// Asks the decoders for their careful path (exact DCT, smooth scaling).
constexpr int kDecodeQuality = 100;
// Decoders without a reduced-size path hold the whole frame, and scaling it
// makes a converted copy of the same size; a picture whose two copies would
// pass this is refused, which keeps the whole process within 400 MB.
constexpr long long kWholeFrameBudgetBytes = 280LL * 1024 * 1024;
constexpr long long kWholeFrameCopies = 2;
// The least a decoded pixel takes once it is in a frame Qt scales (32 bits).
constexpr int kMinDecodedBytesPerPixel = 4;

bool swapsSides(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

// JPEG decoders shrink by whole factors while decoding (scaled DCT), so they
// never hold the full picture's pixels (a progressive one holds its
// coefficients, checked apart); every other format Qt reads is decoded whole.
bool decodesReduced(const QByteArray& format) { return format == "jpeg" || format == "jpg"; }

// A progressive JPEG's coefficients are held whole until the last scan.
constexpr std::int64_t kWholeJpegCoefficientBudgetBytes = 320LL * 1024 * 1024;

void checkWholeFrameBudget(const std::string& path, const QImageReader& reader, QSize stored) {
    if (decodesReduced(reader.format())) {
        if (wholeJpegCoefficientBytes(path) > kWholeJpegCoefficientBudgetBytes) {
            failToOpen(path, tooLargeReason(stored.width(), stored.height()));
        }
        return;
    }
    const int bits = QImage::toPixelFormat(reader.imageFormat()).bitsPerPixel();
    const long long bytesPerPixel = std::max(kMinDecodedBytesPerPixel, (bits + 7) / 8);
    const long long bytes = static_cast<long long>(stored.width()) * stored.height() * bytesPerPixel;
    if (bytes * kWholeFrameCopies > kWholeFrameBudgetBytes) {
        failToOpen(path, tooLargeReason(stored.width(), stored.height()));
    }
}

imaging::PixelBuffer toPixelBuffer(const QImage& decoded) {
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    imaging::PixelBuffer buffer(rgba.width(), rgba.height());
    const std::size_t rowBytes = static_cast<std::size_t>(rgba.width()) * imaging::kBytesPerPixel;
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(buffer.pixel(0, y), rgba.constScanLine(y), rowBytes);
    return buffer;
}

// Every format without a decoder of our own: Qt's image plugins.
imaging::PixelBuffer decodeWithQt(const std::string& path) {
    const QString qpath = QString::fromStdString(path);
    QImageReader::setAllocationLimit(kDecodeAllocationLimitMiB);
    QImageReader reader(qpath);
    reader.setAutoTransform(true);
    reader.setQuality(kDecodeQuality);
    if (!reader.canRead()) failToOpen(path, "not an image format Hueloom can read");
    if (looksTruncated(qpath, reader.format())) failToOpen(path, "the file is cut off (truncated)");

    // The header's size is checked before a single pixel is decoded. Sizes and
    // scaling are in the stored orientation; the cap applies to the upright one.
    const QSize stored = reader.size();
    const bool sizeKnown = stored.isValid();
    const bool swapped = swapsSides(reader.transformation());
    if (sizeKnown) {
        checkSourceSize(path, stored.width(), stored.height());
        checkWholeFrameBudget(path, reader, stored);
        const imaging::ImageSize upright =
            swapped ? imaging::ImageSize{stored.height(), stored.width()} : imaging::ImageSize{stored.width(), stored.height()};
        const imaging::ImageSize target = imaging::downsampledSize(upright);
        if (target != upright) {
            reader.setScaledSize(swapped ? QSize(target.height, target.width) : QSize(target.width, target.height));
        }
    }

    QImage decoded = reader.read();
    if (decoded.isNull()) {
        failToOpen(path, "the image data is broken (" + reader.errorString().toStdString() + ")");
    }

    // Some formats reveal their size only by decoding, and some decode to
    // another size than their header gave (a GIF's screen wider than its
    // first frame): what came out is held to the same caps.
    checkSourceSize(path, decoded.width(), decoded.height());
    const imaging::ImageSize size{decoded.width(), decoded.height()};
    const imaging::ImageSize target = imaging::downsampledSize(size);
    if (target != size) {
        decoded = decoded.scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return toPixelBuffer(decoded);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using OpenFile = std::unique_ptr<std::FILE, FileCloser>;

OpenFile openForReading(const std::string& path) {
    errno = 0;
    OpenFile file(std::fopen(path.c_str(), "rb"));
    if (!file) failToOpen(path, openFailureReason(errno));
    return file;
}

}  // namespace

imaging::PixelBuffer loadAndDownsampleImage(const std::string& path) {
    routeDecoderMessages();
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) failToOpen(path, "no such file");
    if (!info.isFile()) failToOpen(path, "not a file");
    const OpenFile file = openForReading(path);
    if (info.size() == 0) failToOpen(path, "the file is empty");

    if (isPngFile(file.get())) return decodePng(path, file.get());
    if (const auto iconPng = pngInsideIcon(file.get())) return decodePng(path, file.get(), *iconPng);
    if (isWebpFile(file.get())) {
        if (auto still = decodeStillWebp(path, file.get())) return std::move(*still);
    }
    return decodeWithQt(path);
}

}  // namespace hueloom::imageio

namespace hueloom::imageio {

namespace {
QtMessageHandler previousHandler = nullptr;

void dropWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        if (previousHandler) previousHandler(type, context, message);
    }
}
}  // namespace

void silenceDecoderWarnings() {
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(dropWarnings);
        return true;
    }();
    (void)installed;
}

}  // namespace hueloom::imageio

namespace hueloom::imageio {

std::optional<imaging::PixelBuffer> loadImageFromPath(const std::string& path) {
    try {
        return loadAndDownsampleImage(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace hueloom::imageio
