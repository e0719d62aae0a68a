// The picture decode path of the application and hueloom-cli: any file either
// opens as a picture whose longest side is at most 2048, or is refused with
// ImageReadError.
// fuzz-links: hueloom_imageio Qt6::Gui
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "image_reader.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's image plugins are found through the application object.
    static QCoreApplication application(*argc, *argv);
    hueloom::imageio::silenceDecoderWarnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz_support::writeInput("picture", data, size);
    try {
        const auto picture = hueloom::imageio::loadAndDownsampleImage(file.string());
        if (picture.width <= 0 || picture.height <= 0 || picture.width > 2048 || picture.height > 2048 ||
            !picture.hasConsistentSize()) {
            std::abort();
        }
    } catch (const hueloom::imageio::ImageReadError&) {
    }
    return 0;
}
