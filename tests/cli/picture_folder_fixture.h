#pragma once
// A fresh temporary folder per test for the pictures a CLI test writes and reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "image_writer.h"
#include "imaging/pixel_buffer.h"

class PictureFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the suite and process so parallel test runs never share a folder.
        const std::string suite = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
        dir_ = std::filesystem::temp_directory_path() / ("hueloom-cli-" + suite + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string writePicture(const std::string& name, const hueloom::imaging::PixelBuffer& picture) {
        hueloom::imageio::writePng(picture, path(name));
        return path(name);
    }

    std::filesystem::path dir_;
};
