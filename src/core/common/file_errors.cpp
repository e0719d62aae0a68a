#include "common/file_errors.h"

#include <cerrno>
#include <cstring>

namespace hueloom {

// Turns errno values from failed writes into short reasons a user can read.
std::string writeFailureReason(int error) {
    switch (error) {
        case ENOSPC:
        // A full disk and an exhausted quota get the same text.
        case EDQUOT: return "the disk is full";
        case EFBIG: return "the file would be too large for the disk";
        case EACCES:
        case EPERM: return "permission denied";
        case EROFS: return "the disk is read-only";
        case ENOENT: return "no such folder";
        case ENOTDIR: return "a part of the path is not a folder";
        case EISDIR: return "it is a folder";
        // Any other code falls back to the C library's own text, which can depend on the locale.
        default: return std::strerror(error);
    }
}

}  // namespace hueloom
