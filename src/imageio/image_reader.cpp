#include "image_reader.h"

#include <QFileInfo>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>

#include <cstring>

#include "imaging/downsampling.h"
#include "truncation_check.h"

namespace hueloom::imageio {

namespace {

// Asks the decoders for their careful path (exact DCT, smooth scaling).
constexpr int kDecodeQuality = 100;

[[noreturn]] void fail(const QString& path, const std::string& reason) {
    throw ImageReadError("cannot open \"" + path.toStdString() + "\": " + reason);
}

bool swapsSides(QImageIOHandler::Transformations transformation) {
    return transformation.testFlag(QImageIOHandler::TransformationRotate90);
}

void checkSourceSize(const QString& path, QSize size) {
    if (size.width() <= 0 || size.height() <= 0) fail(path, "the image has no pixels");
    const long long pixels = static_cast<long long>(size.width()) * size.height();
    if (size.width() > kMaxSourceSide || size.height() > kMaxSourceSide || pixels > kMaxSourcePixels) {
        fail(path, "the image claims " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                       " pixels, more than Hueloom opens");
    }
}

imaging::PixelBuffer toPixelBuffer(const QImage& decoded) {
    const QImage rgba = decoded.convertToFormat(QImage::Format_RGBA8888);
    imaging::PixelBuffer buffer(rgba.width(), rgba.height());
    const std::size_t rowBytes = static_cast<std::size_t>(rgba.width()) * imaging::kBytesPerPixel;
    for (int y = 0; y < rgba.height(); ++y) std::memcpy(buffer.pixel(0, y), rgba.constScanLine(y), rowBytes);
    return buffer;
}

}  // namespace

imaging::PixelBuffer loadAndDownsampleImage(const std::string& path) {
    const QString qpath = QString::fromStdString(path);
    const QFileInfo info(qpath);
    if (!info.exists()) fail(qpath, "no such file");
    if (!info.isFile()) fail(qpath, "not a file");
    if (info.size() == 0) fail(qpath, "the file is empty");

    QImageReader::setAllocationLimit(kDecodeAllocationLimitMiB);
    QImageReader reader(qpath);
    reader.setAutoTransform(true);
    reader.setQuality(kDecodeQuality);
    if (!reader.canRead()) fail(qpath, "not an image format Hueloom can read");
    if (looksTruncated(qpath, reader.format())) fail(qpath, "the file is cut off (truncated)");

    // The header's size is checked before a single pixel is decoded. Sizes and
    // scaling are in the stored orientation; the cap applies to the upright one.
    const QSize stored = reader.size();
    const bool sizeKnown = stored.isValid();
    const bool swapped = swapsSides(reader.transformation());
    if (sizeKnown) {
        checkSourceSize(qpath, stored);
        const imaging::ImageSize upright =
            swapped ? imaging::ImageSize{stored.height(), stored.width()} : imaging::ImageSize{stored.width(), stored.height()};
        const imaging::ImageSize target = imaging::downsampledSize(upright);
        if (target != upright) {
            reader.setScaledSize(swapped ? QSize(target.height, target.width) : QSize(target.width, target.height));
        }
    }

    QImage decoded = reader.read();
    if (decoded.isNull()) fail(qpath, "the image data is broken (" + reader.errorString().toStdString() + ")");

    if (!sizeKnown) {
        // The format only reveals its size by decoding; shrink afterwards.
        checkSourceSize(qpath, decoded.size());
        const imaging::ImageSize size{decoded.width(), decoded.height()};
        const imaging::ImageSize target = imaging::downsampledSize(size);
        if (target != size) {
            decoded = decoded.scaled(target.width, target.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return toPixelBuffer(decoded);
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
