// The row-by-row PNG decoder gives the same picture whatever the file's
// layout: an interlaced file's passes land where a plain file's rows do, at
// full size and shrunk alike.
#include <gtest/gtest.h>

#include "huge_pictures.h"
#include "image_reader.h"
#include "picture_folder_fixture.h"

namespace {

hueloom::imaging::PixelBuffer varied(int width, int height) {
    hueloom::imaging::PixelBuffer picture(width, height);
    std::uint32_t state = 99;
    for (auto& byte : picture.bytes) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>(state >> 23);
    }
    return picture;
}

class PngLayouts : public PictureFolderTest {};

TEST_F(PngLayouts, InterlacedAndPlainFilesDecodeAlike) {
    struct Case {
        int width, height, loadedWidth, loadedHeight;
    };
    for (const Case& c : {Case{13, 11, 13, 11}, Case{1, 9, 1, 9}, Case{3000, 1700, 2048, 1161}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const hueloom::imaging::PixelBuffer picture = varied(c.width, c.height);
        huge_pictures::writeRgbaPng(path("plain.png"), picture, false);
        huge_pictures::writeRgbaPng(path("interlaced.png"), picture, true);
        const auto plain = hueloom::imageio::loadAndDownsampleImage(path("plain.png"));
        const auto interlaced = hueloom::imageio::loadAndDownsampleImage(path("interlaced.png"));
        EXPECT_EQ(plain.width, c.loadedWidth);
        EXPECT_EQ(plain.height, c.loadedHeight);
        EXPECT_TRUE(plain == interlaced);
        // Within the cap nothing is changed, the colour of transparent pixels included.
        if (c.loadedWidth == c.width) EXPECT_TRUE(plain == picture);
    }
}

}  // namespace

namespace {

// Found by fuzzing: a GIF whose logical screen (16393 × 9) is wider than the
// size its reader reports came back at full width.
TEST(DecodedSize, AGifWiderThanItsHeaderSaidIsStillCapped) {
    const auto picture = hueloom::imageio::loadAndDownsampleImage(
        std::string(HUELOOM_SOURCE_DIR) + "/fuzz/corpus/image_decode/gif_screen_wider_than_its_frame.gif");
    EXPECT_LE(picture.width, 2048);
    EXPECT_LE(picture.height, 2048);
    EXPECT_TRUE(picture.hasConsistentSize());
}

}  // namespace
