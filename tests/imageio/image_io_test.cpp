/*
 * Tests the image reading and writing functions with pictures Qt encodes at run time and with
 * hand-built PNG and JPEG bytes. Inputs are made in memory: some are plain encodings, others forge
 * a claimed frame size or add an Exif orientation tag, with correct PNG chunk CRCs so only the
 * intended detail is wrong. The ImageIo fixture writes each input into a temporary folder and
 * passes its path to the reader; the returned PixelBuffer is checked for size, RGBA channel order
 * and exact bytes. Expected upright pictures come from Qt's own mirror and rotation transforms.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTransform>

#include <cstdint>
#include <cstring>
#include <string>

#include "image_reader.h"
#include "image_writer.h"

namespace io = hueloom::imageio;
using hueloom::imaging::PixelBuffer;

namespace {

// Left half red, right half blue, with a darker band along the top.
QImage twoColourPicture(int width, int height) {
    // The picture is red with its right half, from x = width / 2, painted blue; the tests sample
    // only the two halves.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(220, 30, 30));
    for (int y = 0; y < height; ++y) {
        for (int x = width / 2; x < width; ++x) image.setPixel(x, y, qRgb(30, 40, 210));
    }
    return image;
}

// Encodes into memory; a failed write is recorded as a test failure naming the format, and
// whatever bytes exist are still returned.
QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, format);
    EXPECT_TRUE(writer.write(image)) << format;
    return bytes;
}

class ImageIo : public ::testing::Test {
protected:
    // Files live in the fixture's temporary folder; WriteOnly truncates, so reusing a name, as the
    // orientation loop does, replaces the old file.
    std::string write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path.toStdString();
    }
    std::string path(const QString& name) const { return dir_.filePath(name).toStdString(); }

    QTemporaryDir dir_;
};

// Bitwise CRC-32 with the reflected polynomial PNG uses; 0u - (crc & 1u) is all ones only when the
// low bit is set, so the polynomial is XORed in only then.
std::uint32_t crc32(const QByteArray& data) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : data) {
        crc ^= static_cast<std::uint8_t>(c);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray bigEndian32(std::uint32_t value) {
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((value >> (24 - 8 * i)) & 0xFF);
    return bytes;
}

QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    // PNG chunk layout: four-byte big-endian data length, type, data, then the CRC over type and
    // data only.
    return bigEndian32(static_cast<std::uint32_t>(data.size())) + type + data + bigEndian32(crc32(type + data));
}

// A valid PNG header for a picture of the given size, followed by a tiny
// (wrong) image data chunk.
QByteArray pngClaiming(std::uint32_t width, std::uint32_t height) {
    // IHDR data is width, height and five single-byte fields, 13 bytes in all; a reader learns the
    // size only from here, so any size can be claimed.
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += QByteArray("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", QByteArray("\x78\x9C\x03\x00\x00\x00\x00\x01", 8)) + pngChunk("IEND", {});
}

// A real JPEG (progressive or baseline) whose frame header is rewritten to
// claim another size.
QByteArray jpegClaiming(int width, int height, bool progressive = false) {
    QByteArray jpeg;
    QBuffer device(&jpeg);
    device.open(QIODevice::WriteOnly);
    QImageWriter writer(&device, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(twoColourPicture(16, 16)));
    // In a JPEG start-of-frame segment the marker is followed by a two-byte length and a one-byte
    // precision, so bytes 5–6 after the marker hold the height and 7–8 the width, big-endian.
    const qsizetype frame = jpeg.indexOf(QByteArray(progressive ? "\xFF\xC2" : "\xFF\xC0", 2));
    EXPECT_GT(frame, 0);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height & 0xFF);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

// An Exif block that says "rotate 90° clockwise to show" (orientation 6).
QByteArray withOrientationSix(const QByteArray& jpeg) {
    const QByteArray tiff("II*\x00\x08\x00\x00\x00"            // little-endian header, IFD at 8
                          "\x01\x00"                           // one entry
                          "\x12\x01\x03\x00\x01\x00\x00\x00"   // Orientation, SHORT, count 1
                          "\x06\x00\x00\x00"                   // value 6
                          "\x00\x00\x00\x00",                  // no next IFD
                          26);
    // The segment length counts its own two bytes plus the payload: 6 + 26 + 2 = 34 here.
    const QByteArray payload = QByteArray("Exif\x00\x00", 6) + tiff;
    const int length = static_cast<int>(payload.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += static_cast<char>(length >> 8);
    segment += static_cast<char>(length & 0xFF);
    segment += payload;
    // The APP1 segment goes right after the two start-of-image bytes, ahead of every other
    // segment.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// A TIFF structure holding only the orientation tag, big-endian this time.
QByteArray exifOrientationBlock(int orientation) {
    // Big-endian entry: the SHORT value fills the first two of four value bytes, so the
    // orientation is the second byte, followed by two padding bytes and a zero next-IFD offset; 26
    // bytes in all.
    return QByteArray("MM\x00*\x00\x00\x00\x08"
                      "\x00\x01"
                      "\x01\x12\x00\x03\x00\x00\x00\x01",
                      18) +
           QByteArray(1, '\0') + QByteArray(1, static_cast<char>(orientation)) + QByteArray(6, '\0');
}

// The PNG with an eXIf chunk before its pixels (after the header) or after
// them (before the end chunk); both places are allowed.
QByteArray pngWithExif(const QByteArray& png, int orientation, bool afterPixels) {
    // 8 signature bytes plus the IHDR chunk (4 + 4 + 13 + 4 = 25); IEND is 12 bytes with no data.
    // This relies on IHDR coming first and IEND last, as PNG requires.
    constexpr int kSignatureAndHeader = 8 + 25, kEndChunk = 12;
    const QByteArray chunk = pngChunk("eXIf", exifOrientationBlock(orientation));
    const qsizetype at = afterPixels ? png.size() - kEndChunk : kSignatureAndHeader;
    return png.left(at) + chunk + png.mid(at);
}

// The upright picture by Qt's own mirror and rotation.
QImage uprightByQt(const QImage& stored, int orientation) {
    // Orientations 6 and 8 are 90° and 270° turns; 5 and 7 mirror left to right, then turn. Any
    // value outside 2–8, including 1, returns the stored picture.
    const QTransform right = QTransform().rotate(90), left = QTransform().rotate(270);
    switch (orientation) {
        case 2: return stored.mirrored(true, false);
        case 3: return stored.transformed(QTransform().rotate(180));
        case 4: return stored.mirrored(false, true);
        case 5: return stored.mirrored(true, false).transformed(left);
        case 6: return stored.transformed(right);
        case 7: return stored.mirrored(true, false).transformed(right);
        case 8: return stored.transformed(left);
        default: return stored;
    }
}

long peakResidentMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so this is the process's peak in MiB, which also covers
    // earlier tests in the same run.
    return usage.ru_maxrss / 1024;
}

}  // namespace

TEST_F(ImageIo, LongestSideIsCappedAndSmallerPicturesKeepTheirSize) {
    struct Case {
        int width, height;
        const char* format;
        int expectedWidth, expectedHeight;
    };
    // The longest side is scaled to 2048 with proportion kept: 4000 × 3000 gives factor 0.512 and
    // 3000 × 0.512 = 1536; 2600 × 1300 gives 1024; sides up to 2048 stay unchanged.
    const Case cases[] = {
        {4000, 3000, "jpeg", 2048, 1536}, {3000, 4000, "jpeg", 1536, 2048}, {3000, 3000, "jpeg", 2048, 2048},
        {2048, 100, "png", 2048, 100},    {2600, 1300, "png", 2048, 1024},  {100, 60, "webp", 100, 60},
    };
    for (const Case& c : cases) {
        const std::string file =
            write(QString("p%1x%2.%3").arg(c.width).arg(c.height).arg(c.format), encode(twoColourPicture(c.width, c.height), c.format));
        const PixelBuffer image = io::loadAndDownsampleImage(file);
        EXPECT_EQ(image.width, c.expectedWidth) << c.width << "x" << c.height << " " << c.format;
        EXPECT_EQ(image.height, c.expectedHeight) << c.width << "x" << c.height << " " << c.format;
        ASSERT_TRUE(image.hasConsistentSize());
        // Channel order survives decoding and shrinking: red on the left, blue on the right.
        const std::uint8_t* left = image.pixel(2, image.height / 2);
        const std::uint8_t* right = image.pixel(image.width - 3, image.height / 2);
        // Samples sit 2 pixels in from each edge, far from the colour boundary; 12 levels allow
        // for JPEG and WebP loss and for resampling.
        EXPECT_NEAR(left[0], 220, 12);
        EXPECT_NEAR(left[2], 30, 12);
        EXPECT_NEAR(right[0], 30, 12);
        EXPECT_NEAR(right[2], 210, 12);
        EXPECT_EQ(left[3], 255);
    }
}

TEST_F(ImageIo, LosslessPixelsComeBackExactlyWithStraightAlpha) {
    QImage source(3, 2, QImage::Format_RGBA8888);
    const std::uint8_t pixels[] = {255, 0, 0, 255, 0, 255, 0, 128, 10, 20, 30, 0,
                                   1, 2, 3, 4,     200, 100, 50, 255, 0, 0, 0, 255};
    // Each row copies 12 bytes (3 pixels × 4), so byte i of pixels lines up with byte i of the
    // tightly packed result.
    for (int y = 0; y < 2; ++y) std::memcpy(source.scanLine(y), pixels + y * 12, 12);
    const PixelBuffer image = io::loadAndDownsampleImage(write("exact.png", encode(source, "png")));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    // Fully transparent pixels may lose their colour in PNG's encoder; the rest must be exact.
    for (int i = 0; i < 24; i += 4) {
        // Opaque pixels are compared in all four bytes, partly transparent ones in alpha only, and
        // fully transparent ones are skipped.
        if (pixels[i + 3] == 0) continue;
        if (pixels[i + 3] == 255) {
            for (int c = 0; c < 4; ++c) EXPECT_EQ(image.bytes[i + c], pixels[i + c]) << "byte " << i + c;
        } else {
            EXPECT_EQ(image.bytes[i + 3], pixels[i + 3]) << "alpha of byte " << i;
        }
    }
}

TEST_F(ImageIo, OrientationTagIsAppliedBeforeTheCap) {
    // Stored 3000 wide and 1000 tall, shown upright as 1000 × 3000.
    const QByteArray jpeg = withOrientationSix(encode(twoColourPicture(3000, 1000), "jpeg"));
    const PixelBuffer image = io::loadAndDownsampleImage(write("rotated.jpg", jpeg));
    // Upright 1000 × 3000 scaled by 2048 / 3000: 1000 × 0.6827 ≈ 682.7, expected as 683.
    EXPECT_EQ(image.width, 683);
    EXPECT_EQ(image.height, 2048);
    // Rotated clockwise, the red left half of the stored picture is now on top.
    EXPECT_NEAR(image.pixel(image.width / 2, 5)[0], 220, 12);
    EXPECT_NEAR(image.pixel(image.width / 2, image.height - 5)[2], 210, 12);
}

TEST_F(ImageIo, PngExifOrientationIsAppliedWhereverTheChunkIs) {
    // Every pixel different, so any misplaced one shows.
    QImage stored(3, 2, QImage::Format_RGBA8888);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) stored.setPixel(x, y, qRgba(40 * x + 10, 100 * y + 20, 60 + x * y, 255));
    }
    const QByteArray png = encode(stored, "png");
    // Every orientation is tried with the chunk both before and after the pixel data, each
    // compared with Qt's transform of the same pixels.
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (bool afterPixels : {false, true}) {
            SCOPED_TRACE(testing::Message() << "orientation " << orientation << (afterPixels ? " after" : " before"));
            const PixelBuffer image =
                io::loadAndDownsampleImage(write("oriented.png", pngWithExif(png, orientation, afterPixels)));
            const QImage expected = uprightByQt(stored, orientation).convertToFormat(QImage::Format_RGBA8888);
            ASSERT_EQ(image.width, expected.width());
            ASSERT_EQ(image.height, expected.height());
            for (int y = 0; y < image.height; ++y) {
                // memcmp over width × 4 bytes makes every channel of every pixel match exactly,
                // which lossless PNG allows.
                EXPECT_EQ(0, std::memcmp(image.pixel(0, y), expected.constScanLine(y), image.width * 4)) << "row " << y;
            }
        }
    }
    // A large turned picture is capped on its upright sides.
    const QByteArray wide = pngWithExif(encode(twoColourPicture(3000, 1000), "png"), 6, false);
    const PixelBuffer turned = io::loadAndDownsampleImage(write("turned.png", wide));
    EXPECT_EQ(turned.width, 683);
    EXPECT_EQ(turned.height, 2048);
    EXPECT_NEAR(turned.pixel(turned.width / 2, 5)[0], 220, 2);  // the red left half is on top
}

TEST_F(ImageIo, HostileAndBrokenFilesGiveAClearErrorWithoutHugeAllocations) {
    const QByteArray png = encode(twoColourPicture(300, 200), "png");
    const QByteArray jpeg = encode(twoColourPicture(300, 200), "jpeg");
    const QByteArray bmp = encode(twoColourPicture(300, 200), "bmp");
    QByteArray bmpClaimingHuge = bmp;
    // Offset 18 of a BMP file is where the info header's width and height fields start, each four
    // bytes little-endian.
    bmpClaimingHuge.replace(18, 8, QByteArray("\xA0\x86\x01\x00\xA0\x86\x01\x00", 8));  // 100000 x 100000
    QByteArray gif("GIF89a\xFF\xFF\xFF\xFF\x00\x00\x00", 13);                          // 65535 x 65535 screen

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.png", QByteArray(), "empty"},
        {"text.jpg", QByteArray("this is not a picture at all\n"), "not an image"},
        {"truncated.png", png.left(png.size() / 2), "cut off"},
        {"truncated.jpg", jpeg.left(jpeg.size() * 2 / 3), "cut off"},
        {"truncated.bmp", bmp.left(bmp.size() / 2), "cut off"},
        {"huge.png", pngClaiming(100000, 100000), "too large to open (100000 × 100000)"},
        {"huge.jpg", jpegClaiming(60000, 60000), "too large to open (60000 × 60000)"},
        // Within the pixel cap, but its decoder would hold 363 MB of coefficients.
        {"progressive.jpg", jpegClaiming(11000, 11000, true), "too large to open (11000 × 11000)"},
        {"huge.bmp", bmpClaimingHuge, ""},
        {"huge.gif", gif, ""},
        {"zero.png", pngClaiming(0, 10), ""},
    };
    // Each case must throw ImageReadError naming the file and containing the reason; an empty
    // reason is found at position 0 of any message, so those cases check only the path. Any other
    // exception type escapes the try and fails the test.
    for (const Case& c : cases) {
        const std::string file = write(c.name, c.bytes);
        try {
            io::loadAndDownsampleImage(file);
            ADD_FAILURE() << c.name << " was accepted";
        } catch (const io::ImageReadError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
        }
    }
    // Checked once after all cases, so none of them may have pushed the process's peak memory to 1
    // GiB.
    EXPECT_LT(peakResidentMiB(), 1024);
}

TEST_F(ImageIo, MissingFilesAndFoldersAreRefused) {
    EXPECT_THROW(io::loadAndDownsampleImage(path("nothing-here.png")), io::ImageReadError);
    EXPECT_THROW(io::loadAndDownsampleImage(dir_.path().toStdString()), io::ImageReadError);
    // Reopening at start-up swallows every failure.
    EXPECT_FALSE(io::loadImageFromPath(path("nothing-here.png")).has_value());
    EXPECT_FALSE(io::loadImageFromPath(write("broken.png", "\x89PNG\r\n")).has_value());
    const auto reopened = io::loadImageFromPath(write("ok.png", encode(twoColourPicture(7, 5), "png")));
    ASSERT_TRUE(reopened.has_value());
    EXPECT_EQ(reopened->width, 7);
}

TEST_F(ImageIo, PngRoundTripIsExactAndReplacesAtomically) {
    PixelBuffer image(5, 3);
    // Colour bytes cycle through i × 37 + 11 modulo 256; alpha is then set to 1 + i % 250, never
    // zero, so every pixel's colour must come back exact.
    for (std::size_t i = 0; i < image.bytes.size(); ++i) image.bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    for (std::size_t i = 3; i < image.bytes.size(); i += 4) image.bytes[i] = static_cast<std::uint8_t>(1 + i % 250);
    const std::string file = path("out.png");
    // The target already exists, so writePng must replace a file, not only create one.
    write("out.png", "old contents");
    io::writePng(image, file);
    EXPECT_EQ(io::loadAndDownsampleImage(file), image);

    EXPECT_THROW(io::writePng(image, path("no-such-folder/out.png")), io::ImageWriteError);
    EXPECT_THROW(io::writePng(PixelBuffer(), file), io::ImageWriteError);
    EXPECT_EQ(io::loadAndDownsampleImage(file), image);  // untouched by the failed writes
}

TEST(ImageExport, JpegIsShrunkToAtMost1024AndEncodedAsPaddedBase64) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The longest side is capped at 1024 with proportion kept: 2048 × 1536 halves to 1024 × 768,
    // and 1025 × 3 gives 3 × 1024 / 1025 ≈ 2.997, expected as 3; 800 × 600 is unchanged.
    for (const Case& c : {Case{2048, 1536, 1024, 768}, Case{800, 600, 800, 600}, Case{1536, 2048, 768, 1024},
                          Case{1025, 3, 1024, 3}}) {
        PixelBuffer image(c.width, c.height);
        for (std::size_t i = 0; i < image.bytes.size(); i += 4) {
            image.bytes[i] = 40;
            image.bytes[i + 1] = 160;
            image.bytes[i + 2] = 90;
            image.bytes[i + 3] = 255;
        }
        const auto text = io::exportAsBase64Jpeg(image);
        ASSERT_TRUE(text.has_value());
        // Padded base64 always has a length divisible by 4; decoding aborts on stray characters
        // instead of skipping them, and the result must begin with the JPEG start-of-image marker.
        EXPECT_EQ(text->size() % 4, 0u);
        const QByteArray jpeg = QByteArray::fromBase64(QByteArray::fromStdString(*text),
                                                       QByteArray::AbortOnBase64DecodingErrors);
        ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(jpeg, "jpeg"));
        EXPECT_EQ(decoded.width(), c.expectedWidth);
        EXPECT_EQ(decoded.height(), c.expectedHeight);
        const QRgb centre = decoded.pixel(decoded.width() / 2, decoded.height() / 2);
        EXPECT_NEAR(qRed(centre), 40, 4);
        EXPECT_NEAR(qGreen(centre), 160, 4);
        EXPECT_NEAR(qBlue(centre), 90, 4);
    }
    // An empty PixelBuffer yields no text rather than an exception.
    EXPECT_FALSE(io::exportAsBase64Jpeg(PixelBuffer()).has_value());
}
