#include "common/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <system_error>

namespace hueloom {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
    throw std::system_error(error, std::generic_category(), what + " " + path.string());
}

// Closes and removes the temporary file unless the rename has taken it over.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        // Hidden, next to the target: a rename within one folder is atomic.
        std::string hidden = ".";
        hidden += target.filename().string();
        hidden += ".XXXXXX";
        std::string pattern = (target.parent_path() / hidden).string();
        fd_ = mkstemp(pattern.data());
        if (fd_ < 0) fail("Cannot create a temporary file for", target, errno);
        path_ = pattern;
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    // Closing can report a deferred write error, so it is checked.
    int close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }
    void release() { path_.clear(); }

private:
    int fd_ = -1;
    std::string path_;
};

void writeAll(int fd, std::string_view content, const std::filesystem::path& target) {
    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail("Cannot write", target, errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
}

// Makes the rename itself durable; a folder that cannot be synced is not an
// error, the data is already safe in the file.
void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary file of `target` that no writer can still be using: a write
// takes seconds at most, so one this old was left by a writer that was
// killed before it could remove it.
constexpr auto kAbandonedAfter = std::chrono::minutes(10);
constexpr std::size_t kTemporarySuffixLength = 6;  // mkstemp's XXXXXX

bool isTemporaryOf(const std::string& name, const std::string& target) {
    const std::string prefix = "." + target + ".";
    return name.size() == prefix.size() + kTemporarySuffixLength && name.compare(0, prefix.size(), prefix) == 0;
}

// Removes what killed writers of `target` left behind (a generation cache
// file is megabytes); anything that goes wrong here is left for next time.
void removeAbandonedTemporaries(const std::filesystem::path& target) {
    std::error_code error;
    const auto folder = target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    const std::string name = target.filename().string();
    const auto now = std::filesystem::file_time_type::clock::now();
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code entryError;
        if (!isTemporaryOf(it->path().filename().string(), name) || !it->is_regular_file(entryError)) continue;
        const auto written = it->last_write_time(entryError);
        if (!entryError && now - written > kAbandonedAfter) std::filesystem::remove(it->path(), entryError);
    }
}

}  // namespace

void writeFileAtomically(const std::filesystem::path& path, std::string_view content) {
    TemporaryFile temporary(path);
    writeAll(temporary.fd(), content, path);
    if (::fsync(temporary.fd()) != 0) fail("Cannot flush", path, errno);
    if (temporary.close() != 0) fail("Cannot close", path, errno);
    if (::rename(temporary.path().c_str(), path.c_str()) != 0) fail("Cannot replace", path, errno);
    temporary.release();
    syncFolder(path.parent_path());
    removeAbandonedTemporaries(path);
}

void checkFileCanBeWritten(const std::filesystem::path& path) {
    // The destructor closes and removes it.
    TemporaryFile probe(path);
}

}  // namespace hueloom
