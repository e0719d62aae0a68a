#pragma once
// The reasons a file cannot be written, in the user's words.
#include <string>

namespace hueloom::imageio {

// "the disk is full", "permission denied", "no such folder", ... from errno.
std::string writeFailureReason(int error);

}  // namespace hueloom::imageio
