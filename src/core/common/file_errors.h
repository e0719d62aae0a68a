#pragma once
// Why a file could not be written, in the user's words, for the one-line
// messages of every store and command.
#include <string>

namespace hueloom {

// "the disk is full", "permission denied", "no such folder", ... from errno.
std::string writeFailureReason(int error);

}  // namespace hueloom
