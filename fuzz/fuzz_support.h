#pragma once
// What the fuzz targets share: the readers under test take files, so an
// input is written to a private temporary folder first.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "common/log.h"

namespace fuzz_support {

// The readers log every input they refuse: a fuzzer feeds them millions, and
// writing those lines costs more than reading the inputs (one 10-minute run
// wrote 170 MB of them). A crash still prints its own report.
inline const bool kLogSilenced = [] {
    hueloom::log::setSink([](std::string_view) {});
    return true;
}();

// The engine fingerprint the generation cache target reads with and its
// binary seeds are written with.
inline constexpr std::string_view kCacheFingerprint = "fuzz-fingerprint";

// A folder of this process's own, made once and reused for every input.
inline const std::filesystem::path& scratchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("hueloom-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Replaces the file at path with the input.
inline void writeInputTo(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Writes the input to scratchFolder()/name and returns the path.
inline std::filesystem::path writeInput(std::string_view name, const std::uint8_t* data, std::size_t size) {
    auto path = scratchFolder() / name;
    writeInputTo(path, data, size);
    return path;
}

inline std::string_view asText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz_support
