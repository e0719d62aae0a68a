#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/atomic_file.h"

namespace fs = std::filesystem;

namespace {

fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "hueloom-atomic-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

void touch(const fs::path& path, std::chrono::minutes age) {
    std::ofstream(path) << "partial";
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

}  // namespace

// A writer killed between creating its temporary file and renaming it leaves
// the file behind; the next write of the same file removes it once no writer
// can still be using it, and touches nothing else in the folder.
TEST(AtomicFile, AWriteRemovesWhatKilledWritersOfTheSameFileLeft) {
    const fs::path folder = makeFolder();
    const struct {
        const char* name;
        std::chrono::minutes age;
        bool removed;
    } files[] = {
        {".settings.json.a1B2c3", std::chrono::minutes(60), true},
        {".settings.json.Zz9Yy8", std::chrono::minutes(11), true},
        {".settings.json.q7W8e9", std::chrono::minutes(1), false},   // a writer may be at work
        {".notes.json.a1B2c3", std::chrono::minutes(60), false},     // another file's
        {".settings.json.backup1", std::chrono::minutes(60), false}, // not a temporary name
        {"settings.json.a1B2c3", std::chrono::minutes(60), false},   // not hidden
    };
    for (const auto& file : files) touch(folder / file.name, file.age);

    hueloom::writeFileAtomically(folder / "settings.json", "{}");

    std::ifstream written(folder / "settings.json");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "{}");
    for (const auto& file : files) EXPECT_EQ(!fs::exists(folder / file.name), file.removed) << file.name;
    fs::remove_all(folder);
}
