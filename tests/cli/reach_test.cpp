/*
 * Runs the reach command end to end on pictures written into the fixture's folder. One test builds
 * a picture that the zorn palette can match on the left half but not on the right, then reads the
 * JSON summary and the saved overlay and preview images. The other test expects each malformed run
 * to exit with code 2, print nothing to standard output and write a prefixed error.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli_runner.h"
#include "common/assets.h"
#include "image_reader.h"
#include "palette_mixer/neural/paint_mixer.h"
#include "picture_folder_fixture.h"

namespace pm = hueloom::palette_mixer;
using hueloom::imaging::PixelBuffer;

namespace {

// Tests that need the neural mixer call this first and skip, rather than fail, when the weights
// asset cannot be found.
bool weightsShipped() { return hueloom::assets::find(pm::PaintMixer::kWeightsAssetPath).has_value(); }

// Fills columns x0 up to but not including x1 on every row, and sets the fourth channel of each
// pixel to 255.
void fill(PixelBuffer& picture, int x0, int x1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = x0; x < x1; ++x) {
            auto* p = picture.pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = 255;
        }
}

}  // namespace

class CliReach : public PictureFolderTest {};

TEST_F(CliReach, SharesOverlayAndPreviewOfAHalfReachablePicture) {
    if (!weightsShipped()) GTEST_SKIP() << "needs the shipped weights";
    // Left: a plain white (a paint of the palette); right: a green Zorn cannot mix.
    PixelBuffer picture(40, 10);
    fill(picture, 0, 20, 0xF1, 0xF0, 0xEA);
    fill(picture, 20, 40, 0, 230, 60);
    const auto in = writePicture("half.png", picture);
    const auto overlay = path("overlay.png"), preview = path("preview.png");

    const auto result = runCli({"reach", "--palette", "zorn", in, "--overlay", overlay, "--preview", preview});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto doc = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& [key, value] : doc.items()) keys.push_back(key);
    // ordered_json keeps the keys in the order the command printed them, so this pins the key
    // order as well as the key set.
    EXPECT_EQ(keys, (std::vector<std::string>{"within02", "within04", "median"}));
    // Twenty of the forty columns are reachable, so exactly half the pixels fall within the looser
    // bound.
    EXPECT_DOUBLE_EQ(doc["within04"].get<double>(), 0.5);
    EXPECT_LE(doc["within02"].get<double>(), doc["within04"].get<double>());

    const auto shaded = hueloom::imageio::loadImageFromPath(overlay);
    const auto painted = hueloom::imageio::loadImageFromPath(preview);
    ASSERT_TRUE(shaded && painted);
    ASSERT_EQ(shaded->width, 40);
    ASSERT_EQ(painted->height, 10);
    // The reachable half is left as it is; the green half is darkened.
    EXPECT_EQ(shaded->pixel(5, 5)[0], 0xF1);
    EXPECT_LT(shaded->pixel(30, 5)[1], 230);
    // The preview paints the green with the closest mixture, which is not green.
    EXPECT_LT(painted->pixel(30, 5)[1], 200);
}

TEST_F(CliReach, BadInputIsRefused) {
    const auto notAPicture = path("notes.png");
    { std::ofstream(notAPicture) << "not a picture"; }
    // The cases are: no picture, a missing file, a file that is not an image, an unknown palette,
    // and two pictures.
    const std::vector<std::vector<std::string>> cases = {
        {"reach", "--palette", "zorn"},
        {"reach", "--palette", "zorn", path("missing.png")},
        {"reach", "--palette", "zorn", notAPicture},
        {"reach", "--palette", "nope", notAPicture},
        {"reach", "--palette", "zorn", notAPicture, notAPicture},
    };
    for (const auto& args : cases) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.back() << " " << result.err;
        EXPECT_TRUE(result.out.empty());
        // rfind with position 0 can only match at the start, so this checks that the message
        // begins with the tool's prefix.
        EXPECT_EQ(result.err.rfind("hueloom-cli: ", 0), 0u) << result.err;
    }
}
