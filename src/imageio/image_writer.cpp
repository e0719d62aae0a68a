/*
 * Turns pixel buffers into a PNG file or a Base64 JPEG string. writePng checks the buffer and
 * encodes the whole PNG in memory before handing the bytes to the atomic file writer, so a failed
 * encode touches no file. Encoder errors and file-system errors both become ImageWriteError naming
 * the path. The JPEG export shrinks the picture, drops alpha through a QImage view of the buffer
 * and encodes into memory with Qt's writer.
 */
#include "image_writer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <system_error>

#include "common/atomic_file.h"
#include "common/file_errors.h"
#include "imaging/resize.h"
#include "png_encoder.h"

namespace hueloom::imageio {

namespace {

// A QImage that reads the buffer's bytes in place; valid while the buffer lives.
QImage wrap(const imaging::PixelBuffer& image) {
    // The stride is width times kBytesPerPixel, so rows must be packed with no padding between
    // them; the bytes are read in place, not copied.
    return QImage(image.bytes.data(), image.width, image.height, image.width * imaging::kBytesPerPixel,
                  QImage::Format_RGBA8888);
}

void checkWritable(const imaging::PixelBuffer& image) {
    // A zero or negative side, or a byte array that does not match the stated size, is refused
    // before libpng reads any row.
    if (image.width <= 0 || image.height <= 0 || !image.hasConsistentSize()) {
        throw ImageWriteError("cannot write an empty or inconsistent picture");
    }
}

}  // namespace

void writePng(const imaging::PixelBuffer& image, const std::string& path) {
    checkWritable(image);
    std::string encoded;
    try {
        encoded = encodePng(image);
    } catch (const std::runtime_error& error) {
        throw ImageWriteError("cannot write \"" + path + "\": " + error.what());
    }
    try {
        writeFileAtomically(path, encoded);
    } catch (const std::system_error& error) {
        // writeFailureReason turns the errno value into the user's wording, such as "the disk is
        // full".
        throw ImageWriteError("cannot write \"" + path + "\": " + writeFailureReason(error.code().value()));
    }
}

void checkDestination(const std::string& path) {
    try {
        checkFileCanBeWritten(path);
    } catch (const std::system_error& error) {
        throw ImageWriteError("cannot write \"" + path + "\": " + writeFailureReason(error.code().value()));
    }
}

std::optional<std::string> exportAsBase64Jpeg(const imaging::PixelBuffer& image) {
    if (image.empty() || image.width <= 0 || image.height <= 0 || !image.hasConsistentSize()) return std::nullopt;
    const imaging::ImageSize size{image.width, image.height};
    const imaging::ImageSize target = imaging::fitWithin(size, kMaxExportSide);
    // A picture already within 1024 on both sides is used unchanged; only a larger one is
    // resampled to the fitted size.
    const imaging::PixelBuffer sent =
        target == size ? image : imaging::resizeBilinear(image, target.width, target.height);
    // JPEG has no alpha: the colour bytes are encoded as they are.
    const QImage opaque = wrap(sent).convertToFormat(QImage::Format_RGB888);

    QByteArray jpeg;
    QBuffer device(&jpeg);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    writer.setQuality(kExportJpegQuality);
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(false);
    // A failed encode yields nothing rather than throwing, the same as an empty buffer.
    if (!writer.write(opaque)) return std::nullopt;
    return jpeg.toBase64().toStdString();
}

}  // namespace hueloom::imageio
