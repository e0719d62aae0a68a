#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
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
    const Case cases[] = {{{}, 8, 2}, {{"--colors", "3", "--edge", "7"}, 3, 7}};
    for (const Case& c : cases) {
        std::vector<std::string> args{"filter", "geometric", input, path("out.png")};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto result = runCli(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(nlohmann::json::parse(result.out), (nlohmann::json{{"width", 800}, {"height", 400}}));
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
    for (const auto& [option, value] : {std::pair{"--colors", "1"}, {"--colors", "9"}, {"--edge", "0"}, {"--edge", "11"}}) {
        const auto result = runCli({"filter", "geometric", input, path("o.png"), option, value});
        EXPECT_EQ(result.exitCode, 2) << option << " " << value;
        EXPECT_TRUE(result.out.empty());
        EXPECT_NE(result.err.find(option), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(path("o.png")));
}
