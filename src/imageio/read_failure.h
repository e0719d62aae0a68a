#pragma once
// The reasons a picture is refused, worded the same by every decoder.
#include <string>

namespace hueloom::imageio {

// Throws ImageReadError: cannot open "<path>": <reason>.
[[noreturn]] void failToOpen(const std::string& path, const std::string& reason);

// Refuses a picture without pixels, or one beyond the side or pixel cap,
// before any of its pixels is decoded: "too large to open (W × H)".
void checkSourceSize(const std::string& path, long long width, long long height);

// "too large to open (W × H)", for a picture refused by a size limit.
std::string tooLargeReason(long long width, long long height);

// The reason a file could not be opened for reading, from errno
// ("permission denied", "no such file", ...).
std::string openFailureReason(int error);

}  // namespace hueloom::imageio
