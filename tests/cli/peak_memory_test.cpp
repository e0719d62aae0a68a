// Hostile pictures must not take the program's memory beyond 400 MB, whatever
// their format or depth: each is opened by the real hueloom-cli in a child
// process and its peak resident memory read when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <string>

#include "cli_runner.h"
#include "huge_pictures.h"
#include "picture_folder_fixture.h"

namespace {

constexpr double kPeakBudgetMiB = 400 * 1000.0 * 1000.0 / (1024.0 * 1024.0);

struct HugeCase {
    const char* name;
    std::function<void(const std::string&)> write;
    // Expected answer of `image info`: the reduced size, or a refusal.
    int width, height;
    const char* refusal;
};

class PeakMemory : public PictureFolderTest {};

TEST_F(PeakMemory, HugePicturesOpenOrAreRefusedWithinTheBudget) {
    using huge_pictures::PngKind;
    const HugeCase cases[] = {
        {"grey16.png", [](const std::string& p) { huge_pictures::writePng(p, 11585, 11585, PngKind::Grey16); }, 2048, 2048, nullptr},
        {"grey8.png", [](const std::string& p) { huge_pictures::writePng(p, 11000, 11000, PngKind::Grey8); }, 2048, 2048, nullptr},
        {"wide.png", [](const std::string& p) { huge_pictures::writePng(p, 65535, 2000, PngKind::Grey8); }, 2048, 63, nullptr},
        {"rgba16.png", [](const std::string& p) { huge_pictures::writePng(p, 8000, 8000, PngKind::Rgba16); }, 2048, 2048, nullptr},
        {"interlaced.png", [](const std::string& p) { huge_pictures::writePng(p, 9000, 7000, PngKind::Rgb8Interlaced); }, 2048, 1593, nullptr},
        {"lossless.webp", [](const std::string& p) { huge_pictures::writeLosslessWebp(p, 11000, 11000); }, 2048, 2048, nullptr},
        {"within.tiff", [](const std::string& p) { huge_pictures::writeTiff(p, 5900, 5900); }, 2048, 2048, nullptr},
        {"beyond.tiff", [](const std::string& p) { huge_pictures::writeTiff(p, 9000, 9000); }, 0, 0, "too large to open (9000 \u00d7 9000)"},
    };
    for (const HugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path(c.name);
        const auto started = std::chrono::steady_clock::now();
        c.write(file);
        const auto written = std::chrono::steady_clock::now();
        const CliResult result = runCli({"image", "info", file});
        // The figures, for the log: the budget is checked below, never the times.
        std::cout << c.name << ": peak " << result.peakResidentMiB << " MiB, written in "
                  << std::chrono::duration<double>(written - started).count() << " s, opened in "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - written).count() << " s\n";
        EXPECT_LE(result.peakResidentMiB, kPeakBudgetMiB);
        if (c.refusal != nullptr) {
            EXPECT_EQ(result.exitCode, 2);
            EXPECT_NE(result.err.find(c.refusal), std::string::npos) << result.err;
        } else {
            ASSERT_EQ(result.exitCode, 0) << result.err;
            EXPECT_NE(result.out.find("\"width\": " + std::to_string(c.width)), std::string::npos) << result.out;
            EXPECT_NE(result.out.find("\"height\": " + std::to_string(c.height)), std::string::npos) << result.out;
        }
        std::filesystem::remove(file);
    }
}

}  // namespace
