/*
 * Drives the image info, image sample and filter commands through the CLI on pictures in the
 * fixture's folder. The filter test builds each kind's expected bytes by calling the imaging
 * functions directly on the input, decoded by the same loader, then compares them with the PNG the
 * command wrote. The bad-input test checks each refusal for its exit code, empty stdout and a
 * single error line naming the cause.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "cli_runner.h"
#include "image_reader.h"
#include "image_writer.h"
#include "imaging/artistic_filters.h"
#include "imaging/paint_range.h"
#include "imaging/posterization.h"
#include "picture_folder_fixture.h"
#include "synthetic_picture.h"

namespace fs = std::filesystem;
namespace im = hueloom::imaging;

namespace {

class ImageCommands : public PictureFolderTest {};

// A refusal must exit with exitCode (2 unless given) and print nothing. Its error must hold
// exactly one newline and contain mention.
void expectBadInput(const CliResult& result, const std::string& mention, int exitCode = 2) {
    EXPECT_EQ(result.exitCode, exitCode);
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    EXPECT_NE(result.err.find(mention), std::string::npos) << result.err;
}

}  // namespace

TEST_F(ImageCommands, InfoReportsTheLoadedSize) {
    const auto wide = writePicture("wide.png", im::PixelBuffer(3000, 1000));
    const auto result = runCli({"image", "info", wide});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The loader caps the longer side at 2048, which scales 3000 × 1000 to 2048 × 682.67, reported
    // rounded to 683.
    EXPECT_EQ(nlohmann::json::parse(result.out), (nlohmann::json{{"width", 2048}, {"height", 683}}));
}

TEST_F(ImageCommands, SampleReadsAPixelOrADiscOrNothing) {
    im::PixelBuffer picture(6, 6);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            std::uint8_t* p = picture.pixel(x, y);
            // Columns 0 to 2 are opaque black and 3 to 5 opaque white. Pixel (1, 4) then gets
            // alpha 77 so a single-pixel sample can be told apart.
            p[0] = p[1] = p[2] = x < 3 ? 0 : 255;
            p[3] = 255;
        }
    }
    picture.pixel(1, 4)[3] = 77;
    const auto file = writePicture("halves.png", picture);
    struct Case {
        std::vector<std::string> options;
        nlohmann::json expected;
    };
    // Without --radius the pixel is read as it is, alpha included. (4, 0) with radius 1 touches
    // only columns 3 to 5, all white. A centre outside the 6 × 6 picture gives null even when the
    // disc would reach inside, as for (-1, 2) with radius 5.
    const Case cases[] = {
        {{"--at", "1,4"}, {0, 0, 0, 77}},
        {{"--at", "4,0", "--radius", "1"}, {255, 255, 255, 255}},
        // Radius 2 around (2, 3): 13 pixels, 9 black (x ≤ 2) and 4 white; the
        // linear mean 4/13 encodes to 151 (not 255 × 4/13 = 78).
        {{"--at", "2,3", "--radius", "2"}, {151, 151, 151, 255}},
        {{"--at", "6,0"}, nullptr},
        {{"--at", "-1,2", "--radius", "5"}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"image", "sample", file};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // c.options[1] is the --at value, used to name the failing case.
        EXPECT_EQ(nlohmann::json::parse(result.out).at("rgba"), c.expected) << c.options[1];
    }
}

TEST_F(ImageCommands, FiltersWriteExactlyWhatTheEngineComputes) {
    const im::PixelBuffer picture = hueloom::testing::syntheticPhotograph(61, 43, true);
    const auto input = writePicture("photo.png", picture);
    const im::PixelBuffer decoded = hueloom::imageio::loadAndDownsampleImage(input);
    struct Case {
        std::vector<std::string> args;
        std::vector<std::uint8_t> expected;
    };
    // Each case pairs the filter's arguments with the engine's output for the same settings. The
    // cases without options pin the command's defaults: 8 levels, paint range 6 to 97, threshold
    // 50, quantize 4 colours, and cutout 4 colours with edge 4.
    const Case cases[] = {
        {{"posterize"}, hueloom::imaging::posterizeLuminosity(decoded.bytes, 8)},
        {{"posterize", "--levels", "3"}, hueloom::imaging::posterizeLuminosity(decoded.bytes, 3)},
        {{"paint-range"}, hueloom::imaging::compressPaintRange(decoded.bytes, 6.0, 97.0)},
        {{"notan"}, im::notanFilter(decoded.bytes, 50.0)},
        {{"notan", "--threshold", "62.5"}, im::notanFilter(decoded.bytes, 62.5)},
        {{"quantize"}, im::quantizationFilter(decoded.bytes, 4)},
        {{"quantize", "--colors", "8"}, im::quantizationFilter(decoded.bytes, 8)},
        {{"cutout"}, im::cutoutFilter(decoded.bytes, 61, 43, 4, 4)},
        {{"cutout", "--colors", "14", "--edge", "1"}, im::cutoutFilter(decoded.bytes, 61, 43, 14, 1)},
    };
    for (const Case& c : cases) {
        const std::string output = path("out.png");
        std::vector<std::string> args{"filter", c.args[0], input, output};
        // Options follow the KIND IN OUT positionals.
        args.insert(args.end(), c.args.begin() + 1, c.args.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.exitCode, 0) << c.args[0] << ": " << result.err;
        EXPECT_EQ(nlohmann::json::parse(result.out), (nlohmann::json{{"width", 61}, {"height", 43}}));
        const im::PixelBuffer written = hueloom::imageio::loadAndDownsampleImage(output);
        // PNG keeps every visible pixel exactly; fully transparent ones only by their alpha.
        ASSERT_EQ(written.bytes.size(), c.expected.size()) << c.args[0];
        std::size_t differing = 0;
        for (std::size_t i = 0; i < c.expected.size(); i += 4) {
            if (c.expected[i + 3] == 0) {
                differing += written.bytes[i + 3] != 0;
            } else {
                differing += !std::equal(c.expected.begin() + static_cast<std::ptrdiff_t>(i),
                                         c.expected.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                         written.bytes.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        EXPECT_EQ(differing, 0u) << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST_F(ImageCommands, BadInputIsOneLineWithoutOutput) {
    const auto input = writePicture("small.png", hueloom::testing::syntheticPhotograph(8, 8));
    {
        // The file ends after a few header bytes, so decoding must stop with a cut-off error
        // rather than an unrecognised-format one.
        std::ofstream truncated(path("cut.jpg"), std::ios::binary);
        truncated << "\xFF\xD8\xFF\xE0\x00\x10JFIF";
    }
    {
        std::ofstream text(path("notes.png"));
        text << "not a picture\n";
    }
    // Out-of-range values, an option the chosen filter does not take, an unknown filter kind and
    // missing positionals are all refused with status 2, and each error names what was wrong.
    expectBadInput(runCli({"filter", "quantize", input, path("o.png"), "--colors", "9"}), "--colors");
    expectBadInput(runCli({"filter", "notan", input, path("o.png"), "--threshold", "101"}), "--threshold");
    expectBadInput(runCli({"filter", "posterize", input, path("o.png"), "--levels", "1"}), "--levels");
    expectBadInput(runCli({"filter", "posterize", input, path("o.png"), "--colors", "3"}), "--colors");
    expectBadInput(runCli({"filter", "sepia", input, path("o.png")}), "sepia");
    expectBadInput(runCli({"filter", "notan", input}), "KIND IN OUT");
    expectBadInput(runCli({"image", "info", path("cut.jpg")}), "cut off");
    expectBadInput(runCli({"image", "info", path("notes.png")}), "not an image");
    expectBadInput(runCli({"image", "info", path("missing.png")}), "no such file");
    expectBadInput(runCli({"image", "sample", input, "--at", "1;2"}), "--at");
    expectBadInput(runCli({"image", "crop", input}), "crop");
    // A missing output folder is a failure to write rather than bad input, so it exits 1 and names
    // the folder.
    expectBadInput(runCli({"filter", "notan", input, path("no-folder/o.png")}), "no-folder", 1);
    // None of the refused commands may have created the output file.
    EXPECT_FALSE(fs::exists(path("o.png")));
}
