#pragma once
// Replacing a file so that a crash, a full disk or a failed write never leaves
// it truncated: the new content goes to a temporary file in the same folder,
// is flushed to the disk, and only then renamed over the old one.
#include <filesystem>
#include <string_view>

namespace hueloom {

// Writes `content` to `path` atomically. Throws std::system_error (naming the
// path) on any failure; the previous file, if any, is then left as it was and
// no temporary file remains. After a write, temporary files of `path` that a
// killed writer left behind (older than ten minutes) are removed.
void writeFileAtomically(const std::filesystem::path& path, std::string_view content);

// Creates and removes the temporary file writeFileAtomically would use, so a
// long job can learn before it starts that its result could not be saved
// (missing folder, no permission). Throws std::system_error like it.
void checkFileCanBeWritten(const std::filesystem::path& path);

}  // namespace hueloom
