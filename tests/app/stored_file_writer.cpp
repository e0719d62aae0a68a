// Writes one kind of stored file through its real writer, for the crash and
// write-failure tests: `loop` alternates two contents (A, B) until killed and
// prints "ready" once A is on disk; `write-a` writes A; `write-b LIMIT`
// writes B with files capped at LIMIT bytes (writes beyond fail with EFBIG,
// as on a full disk), printing the error and exiting 3 when it fails;
// `check` prints which content the file now holds: A, B or "bad".
#include <sys/resource.h>

#include <QCoreApplication>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "palette_mixer/generation_cache.h"
#include "services/palette_storage.h"
#include "services/preferences_store.h"

namespace {

using hueloom::app::PaletteStorage;
using hueloom::app::PreferencesStore;
namespace mixer = hueloom::palette_mixer;

constexpr int kExitUsage = 2, kExitWriteFailed = 3;
// Large enough that a write takes a while, so kills land inside writes.
constexpr int kPreferencePayloadChars = 256 * 1024;
constexpr int kCachedMixes = 1500;
constexpr int kPaletteNameChars = 40 * 1024;

struct StoredKind {
    std::function<void(const std::string& file, bool contentB)> write;
    // 'A', 'B', or 0 when the file holds neither.
    std::function<char(const std::string& file)> identify;
};

char preferencesContent(const std::string& file) {
    PreferencesStore store(QString::fromStdString(file));
    const QString payload = store.getString(QStringLiteral("payload")).value_or(QString());
    if (payload.size() != kPreferencePayloadChars || payload.count(payload.front()) != payload.size()) return 0;
    return payload.front() == QLatin1Char('a') ? 'A' : 'B';
}

std::vector<mixer::CustomPaletteData> palettes(bool contentB) {
    std::vector<mixer::CustomPaletteData> list;
    const int count = contentB ? 5 : 3;
    for (int i = 0; i < count; ++i) {
        mixer::CustomPaletteData palette;
        palette.id = "custom_" + std::to_string(1700000000000LL + i);
        palette.name = std::string(kPaletteNameChars, contentB ? 'b' : 'a');
        palette.paintCodes = contentB ? std::vector<std::string>{"401", "402"} : std::vector<std::string>{"403"};
        // Whole milliseconds: the stored form keeps no finer time.
        palette.createdAt = mixer::PaletteTime(std::chrono::milliseconds(1700000000000LL + i));
        list.push_back(palette);
    }
    return list;
}

mixer::GeneratedPaletteData cached(bool contentB) {
    mixer::GeneratedPaletteData data;
    data.signature = contentB ? "signature-b" : "signature-a";
    data.generatedAt = std::chrono::system_clock::time_point(std::chrono::milliseconds(1700000000000LL));
    for (int i = 0; i < kCachedMixes; ++i) {
        mixer::MixedColor mix;
        mix.hex = contentB ? "#BBBBBB" : "#AAAAAA";
        mix.lab = {50.0 + i % 40, 1.0, -1.0};
        mix.name = "mix " + std::to_string(i);
        mix.category = "pair";
        mix.mix = {{"401", 60}, {"402", 40}};
        data.mixes.push_back(mix);
    }
    return data;
}

constexpr const char* kFingerprint = "stored-file-test";
constexpr const char* kPaletteId = "zorn";

// The cache keeps one file per palette inside a folder: FILE is that folder.
mixer::GenerationCache cacheIn(const std::string& folder) { return {folder, kFingerprint}; }

const std::map<std::string, StoredKind>& kinds() {
    static const std::map<std::string, StoredKind> all = {
        {"preferences",
         {[](const std::string& file, bool b) {
              PreferencesStore store(QString::fromStdString(file));
              store.setString(QStringLiteral("payload"), QString(kPreferencePayloadChars, b ? QLatin1Char('b') : QLatin1Char('a')));
          },
          preferencesContent}},
        {"palettes",
         {[](const std::string& file, bool b) {
              PreferencesStore store(QString::fromStdString(file));
              PaletteStorage(store).saveCustomPalettes(palettes(b));
          },
          [](const std::string& file) -> char {
              PreferencesStore store(QString::fromStdString(file));
              const auto loaded = PaletteStorage(store).loadCustomPalettes();
              return loaded == palettes(false) ? 'A' : loaded == palettes(true) ? 'B' : 0;
          }}},
        {"generation-cache",
         {[](const std::string& folder, bool b) { cacheIn(folder).save(kPaletteId, cached(b)); },
          [](const std::string& folder) -> char {
              const auto loaded = cacheIn(folder).load(kPaletteId);
              if (!loaded) return 0;
              for (bool b : {false, true}) {
                  const auto expected = cached(b);
                  if (loaded->signature == expected.signature && loaded->mixes == expected.mixes) return b ? 'B' : 'A';
              }
              return 0;
          }}},
    };
    return all;
}

int run(const StoredKind& kind, const std::string& file, const std::string& mode, const char* limit) {
    if (mode == "loop") {
        kind.write(file, false);
        std::printf("ready\n");
        std::fflush(stdout);
        for (bool b = true;; b = !b) kind.write(file, b);
    }
    if (mode == "write-a") {
        kind.write(file, false);
        return 0;
    }
    if (mode == "write-b" && limit != nullptr) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit cap{static_cast<rlim_t>(std::stoll(limit)), static_cast<rlim_t>(std::stoll(limit))};
        setrlimit(RLIMIT_FSIZE, &cap);
        try {
            kind.write(file, true);
        } catch (const std::exception& error) {
            std::printf("failed: %s\n", error.what());
            return kExitWriteFailed;
        }
        return 0;
    }
    if (mode == "check") {
        const char content = kind.identify(file);
        std::printf("%s\n", content == 0 ? "bad" : std::string(1, content).c_str());
        return 0;
    }
    return kExitUsage;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 4 || kinds().count(argv[1]) == 0) {
        std::fprintf(stderr, "usage: hueloom_stored_file_writer preferences|palettes|generation-cache FILE loop|write-a|write-b LIMIT|check\n");
        return kExitUsage;
    }
    return run(kinds().at(argv[1]), argv[2], argv[3], argc > 4 ? argv[4] : nullptr);
}
