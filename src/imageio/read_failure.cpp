/*
 * Builds the user-facing messages for refused pictures and throws them as ImageReadError with a
 * uniform "cannot open" prefix.
 */
#include "read_failure.h"

#include <cerrno>
#include <cstring>

#include "image_reader.h"

namespace hueloom::imageio {

void failToOpen(const std::string& path, const std::string& reason) {
    throw ImageReadError("cannot open \"" + path + "\": " + reason);
}

std::string tooLargeReason(long long width, long long height) {
    return "too large to open (" + std::to_string(width) + " \u00d7 " + std::to_string(height) + ")";
}

void checkSourceSize(const std::string& path, long long width, long long height) {
    if (width <= 0 || height <= 0) failToOpen(path, "the image has no pixels");
    // Sides and area are checked separately: 11585 × 11585 (134,212,225 pixels) passes, 12000 ×
    // 12000 exceeds kMaxSourcePixels (134,217,728), and 70000 × 1 fails on its side.
    if (width > kMaxSourceSide || height > kMaxSourceSide || width * height > kMaxSourcePixels) {
        failToOpen(path, tooLargeReason(width, height));
    }
}

std::string openFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM: return "permission denied";
        case ENOENT: return "no such file";
        case EISDIR: return "not a file";
        default: return std::strerror(error);
    }
}

}  // namespace hueloom::imageio
