/*
 * Runs the CLI's geometric filter and analyze commands on pictures written into the fixture's
 * per-test folder and checks their JSON, exit codes and files. The filter test builds the expected
 * cutout by calling the imaging library on the input, decoded by the same loader, and compares it
 * with the PNG the command wrote, pixel by pixel. The analyze tests use flat two-colour or fully
 * transparent pictures, and malformed files and arguments.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <fstream>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "cli_runner.h"
#include "image_reader.h"
#include "image_writer.h"
#include "imaging/geometric_cutout.h"
#include "picture_folder_fixture.h"
#include "synthetic_picture.h"

namespace fs = std::filesystem;
namespace im = hueloom::imaging;

namespace {

class GeometryCommands : public PictureFolderTest {};

// Visible pixels equal; fully transparent ones only by their alpha (PNG may drop their colour).
std::size_t differingPixels(const std::vector<std::uint8_t>& expected, const std::vector<std::uint8_t>& written) {
    std::size_t differing = 0;
    // i + 3 < size stops before a trailing partial pixel, so only whole RGBA quadruples are
    // compared.
    for (std::size_t i = 0; i + 3 < expected.size(); i += 4) {
        if (expected[i + 3] == 0) {
            differing += written[i + 3] != 0;
        } else {
            differing += !std::equal(expected.begin() + static_cast<std::ptrdiff_t>(i),
                                     expected.begin() + static_cast<std::ptrdiff_t>(i + 4),
                                     written.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return differing;
}

}  // namespace

TEST_F(GeometryCommands, GeometricFilterWritesTheReducedCutout) {
    const auto input = writePicture("wide.png", hueloom::testing::syntheticPhotograph(1000, 500, true));
    const im::PixelBuffer decoded = hueloom::imageio::loadAndDownsampleImage(input);
    struct Case {
        std::vector<std::string> options;
        int colors, edge;
    };
    // The first case passes no options, so it pins the command's defaults at 8 colours and edge 2;
    // the second overrides both.
    const Case cases[] = {{{}, 8, 2}, {{"--colors", "3", "--edge", "7"}, 3, 7}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"filter", "geometric", input, path("out.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The 1000 × 500 input comes back as 800 × 400, both in the printed JSON and in the file
        // read back below.
        EXPECT_EQ(nlohmann::json::parse(result.out), (nlohmann::json{{"width", 800}, {"height", 400}}));
        // The message mirrors the command-line settings and the decoded pixels, so the library
        // result is what the command should have written. differingPixels walks its length, so it
        // has to be the asserted 800 × 400 for the count to mean anything.
        im::GeometricCutoutMessage message;
        message.colors = c.colors;
        message.edgeSimplicity = c.edge;
        message.data = decoded.bytes;
        message.width = decoded.width;
        message.height = decoded.height;
        const im::PixelBuffer expected = im::geometricCutoutFilter(message);
        const im::PixelBuffer written = hueloom::imageio::loadAndDownsampleImage(path("out.png"));
        ASSERT_EQ(written.width, 800);
        ASSERT_EQ(written.height, 400);
        EXPECT_EQ(differingPixels(expected.bytes, written.bytes), 0u) << c.colors << " colours, edge " << c.edge;
    }
}

TEST_F(GeometryCommands, GeometricFilterRejectsSettingsOutsideTheControls) {
    const auto input = writePicture("small.png", hueloom::testing::syntheticPhotograph(12, 9));
    // Each value lies just outside an accepted range: colours 1 and 9, edge 0 and 11, while 3, 8,
    // 2 and 7 are accepted above. Every refusal must exit 2, print nothing and name the offending
    // option in the error.
    for (const auto& [option, value] : {std::pair{"--colors", "1"}, {"--colors", "9"}, {"--edge", "0"}, {"--edge", "11"}}) {
        const auto result = runCli({"filter", "geometric", input, path("o.png"), option, value});
        EXPECT_EQ(result.exitCode, 2) << option << " " << value;
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(option), std::string::npos) << result.err;
    }
    // No refusal may leave an output file behind.
    EXPECT_FALSE(fs::exists(path("o.png")));
}

namespace {

// Builds an opaque RGBA picture whose columns left of firstColumns take the first colour and the
// rest the second. For example, 100 × 40 with 70 gives 2800 pixels of the first and 1200 of the
// second.
im::PixelBuffer twoColourPicture(int width, int height, int firstColumns, std::array<std::uint8_t, 3> first,
                                 std::array<std::uint8_t, 3> second) {
    im::PixelBuffer picture;
    picture.width = width;
    picture.height = height;
    // Widened to size_t before multiplying so large sizes do not overflow int; reserving lets the
    // inserts below append without reallocating.
    picture.bytes.reserve(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto& rgb = x < firstColumns ? first : second;
            picture.bytes.insert(picture.bytes.end(), {rgb[0], rgb[1], rgb[2], 255});
        }
    }
    return picture;
}

}  // namespace

TEST_F(GeometryCommands, AnalyzeProposesTheCataloguePaintsOfThePictureLargestAreaFirst) {
    // Cadmium Red (#C6343E) on 70 columns, Cobalt Violet Light (#B57AB8) on 30:
    // two mid-tone paints, so neither white nor black is added.
    const auto input = writePicture("two.png", twoColourPicture(100, 40, 70, {0xC6, 0x34, 0x3E}, {0xB5, 0x7A, 0xB8}));
    // The colour covering 70 % of the area must come first in the printed array of code-and-name
    // objects.
    const auto result = runCli({"analyze", input});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(nlohmann::json::parse(result.out),
              (nlohmann::json{{{"code", "504"}, {"name", "Cadmium Red"}}, {{"code", "601"}, {"name", "Cobalt Violet Light"}}}));
}

TEST_F(GeometryCommands, AnalyzeOfATransparentPictureIsEmptyAndBadFilesAreRejected) {
    im::PixelBuffer clear;
    clear.width = 8;
    clear.height = 8;
    // Every byte is zero, so every pixel has alpha 0 and analyze prints an empty array while still
    // exiting 0.
    clear.bytes.assign(8 * 8 * 4, 0);
    const auto empty = runCli({"analyze", writePicture("clear.png", clear)});
    ASSERT_EQ(empty.exitCode, 0) << empty.err;
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::array());

    {
        // The temporary stream closes at the end of this statement, so the text file is complete
        // before analyze opens it.
        std::ofstream(path("not-a-picture.png")) << "plain text, not a picture";
    }
    // A text file named as a PNG, a missing file, no path and two paths must each exit 2 with an
    // error and no stdout; args.back() names the case in failure messages.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"analyze", path("not-a-picture.png")},
                                                 {"analyze", path("missing.png")},
                                                 {"analyze"},
                                                 {"analyze", path("a.png"), path("b.png")}}) {
        const auto result = runCli(args);
        EXPECT_EQ(result.exitCode, 2) << args.back();
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}
