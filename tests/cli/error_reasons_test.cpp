// Failures of the image commands: one line on standard error that gives the
// real reason, nothing on standard output, and nothing lost.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "cli_runner.h"
#include "huge_pictures.h"
#include "picture_folder_fixture.h"

namespace {

// The user id the child switches to when the test itself runs as root.
constexpr int kNobody = 65534;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void expectOneLine(const CliResult& result, int exitCode, const std::string& reason) {
    EXPECT_EQ(result.exitCode, exitCode) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
    EXPECT_NE(result.err.find(reason), std::string::npos) << result.err;
    // This check stops the helper on empty stderr. Without it, an empty stderr would pass the
    // one-line check: find returns npos, and size() - 1 wraps to the same value.
    ASSERT_FALSE(result.err.empty());
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << "more than one line: " << result.err;
}

// A linear congruential sequence seeded with 12345 gives identical bytes on every run, taking the
// top byte of the state each step. The fourth byte of every four-byte group, from index 3, is then
// set to 255.
hueloom::imaging::PixelBuffer noise(int width, int height) {
    hueloom::imaging::PixelBuffer picture(width, height);
    std::uint32_t state = 12345;
    for (auto& byte : picture.bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<std::uint8_t>(state >> 24);
    }
    for (std::size_t i = 3; i < picture.bytes.size(); i += 4) picture.bytes[i] = 255;
    return picture;
}

class ErrorReasons : public PictureFolderTest {};

TEST_F(ErrorReasons, OpeningFailuresNameTheirCause) {
    const std::string unreadable = writePicture("unreadable.png", noise(8, 8));
    // Mode 0 removes every permission from the file. The folder is then set to 0755 so a non-root
    // child can still reach the file and be refused at the file itself.
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    const std::string huge = path("huge.png");
    // 70000 × 8 is only 560,000 pixels, so only a side length can make it too large. 12000 × 12000
    // is 144,000,000 pixels, which tests the total-pixel limit.
    huge_pictures::writePng(huge, 70000, 8, huge_pictures::PngKind::Grey8);
    const std::string tooMany = path("too-many-pixels.png");
    huge_pictures::writePng(tooMany, 12000, 12000, huge_pictures::PngKind::Grey8);

    struct Case {
        const char* name;
        std::string file;
        int runAs;
        const char* reason;
    };
    // Root reads every file, so the unreadable one is opened as nobody.
    const Case cases[] = {
        {"no permission", unreadable, ::geteuid() == 0 ? kNobody : -1, "permission denied"},
        {"side beyond the cap", huge, -1, "too large to open (70000 \u00d7 8)"},
        {"pixels beyond the cap", tooMany, -1, "too large to open (12000 \u00d7 12000)"},
        {"missing", path("missing.png"), -1, "no such file"},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to any failure raised inside the loop body.
        SCOPED_TRACE(c.name);
        expectOneLine(runCli({"image", "info", c.file}, c.runAs), 2, c.reason);
    }
}

std::string withByteChanged(std::string bytes, std::size_t at) {
    // XOR with a nonzero value always changes the byte.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5A);
    return bytes;
}

// An icon file whose one picture is the given PNG, as icon makers store large sizes.
std::string iconHolding(const std::string& png) {
    std::string icon("\0\0\1\0\1\0", 6);
    std::string entry(16, '\0');
    entry[4] = 1;   // planes
    entry[6] = 32;  // bits per pixel
    // Two 32-bit little-endian fields go into the entry. Offset 8 holds the PNG's size, and offset
    // 12 holds 22 (the 6-byte header plus one 16-byte entry), where the PNG starts. A 1000-byte
    // PNG gives the bytes E8 03 00 00.
    for (int i = 0; i < 4; ++i) {
        entry[8 + i] = static_cast<char>((png.size() >> (8 * i)) & 0xFF);
        entry[12 + i] = static_cast<char>(((6 + 16) >> (8 * i)) & 0xFF);
    }
    return icon + entry + png;
}

TEST_F(ErrorReasons, DamagedFilesOfEveryDecoderGiveOneLine) {
    const std::string png = contents(writePicture("good.png", noise(40, 30)));
    huge_pictures::writeTiff(path("good.tiff"), 64, 64);
    const std::string tiff = contents(path("good.tiff"));
    // 20 bytes past the start of "IDAT" is 16 bytes into that chunk's data, so the change damages
    // compressed pixels rather than any chunk header.
    const std::size_t pixelData = png.find("IDAT") + 20;
    struct Case {
        const char* name;
        std::string bytes;
        // Refused rows must fail. The other rows may either open quietly or fail with the one-line
        // message.
        bool refused;  // else it may open (the damage is in the pixels), quietly
    };
    const Case cases[] = {
        {"damaged.png", withByteChanged(png, pixelData), true},
        {"damaged.ico", iconHolding(withByteChanged(png, pixelData)), true},
        {"cut.ico", iconHolding(png.substr(0, png.size() / 2)), true},
        {"damaged.tiff", tiff.substr(0, 8) + std::string(64, '\x7F') + tiff.substr(72), false},
        {"cut.tiff", tiff.substr(0, tiff.size() / 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The temporary stream is flushed and closed at the end of this statement, before the
        // child reads the file.
        std::ofstream(path(c.name), std::ios::binary) << c.bytes;
        const CliResult result = runCli({"image", "info", path(c.name)});
        if (c.refused || result.exitCode != 0) {
            expectOneLine(result, 2, "cannot open");
        } else {
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST_F(ErrorReasons, FilterChecksItsOutputBeforeReadingItsInput) {
    // The input is broken too: the answer about the output shows it came first.
    std::ofstream(path("broken.png")) << "not a picture";
    // The input is not a picture and the output folder does not exist. An error about the output,
    // with status 1, shows the output was checked before the input was decoded.
    expectOneLine(runCli({"filter", "notan", path("broken.png"), path("no-folder/out.png")}), 1,
                  "cannot write \"" + path("no-folder/out.png") + "\": no such folder");
}

// A small file system of its own, mounted for the test when running as root.
class FullDisk : public PictureFolderTest {
protected:
    // The test is skipped unless it runs as root and the mount succeeds. mounted_ is set only
    // after a successful mount, so TearDown unmounts only what was mounted.
    void SetUp() override {
        PictureFolderTest::SetUp();
        if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
        mountPoint_ = path("small-disk");
        std::filesystem::create_directories(mountPoint_);
        // The tmpfs is capped at 64 KiB, small enough that the filtered picture cannot fit.
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "tmpfs cannot be mounted here";
        }
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount(mountPoint_.c_str());
        PictureFolderTest::TearDown();
    }
    std::string mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullDisk, AWriteThatDoesNotFitKeepsTheOldFileAndSaysTheDiskIsFull) {
    const std::string input = writePicture("noise.png", noise(300, 300));
    const std::string output = mountPoint_ + "/out.png";
    // The file is written before the run so the test can check it survives the failed write
    // unchanged.
    std::ofstream(output) << "the previous result";
    expectOneLine(runCli({"filter", "posterize", input, output}), 1, "the disk is full");
    EXPECT_EQ(contents(output), "the previous result");
    // Nothing half-written is left beside it.
    int entries = 0;
    // Exactly one entry means only the old out.png remains, with no temporary file beside it.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(mountPoint_)) ++entries;
    EXPECT_EQ(entries, 1);
}

}  // namespace
