// The painter's palettes as stored (a JSON array in one preference): any text
// loads as palettes or fails with FormatError, and what loads saves and loads
// back the same.
// fuzz-links: hueloom_fuzz_app_services
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "common/errors.h"
#include "fuzz_support.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = fuzz_support::scratchFolder() / "palettes.json";
    std::filesystem::remove(file);
    hueloom::app::PreferencesStore store(QString::fromStdString(file.string()));
    store.setString(hueloom::app::prefs::kCustomPalettes,
                    QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    hueloom::app::PaletteStorage storage(store);
    std::vector<hueloom::palette_mixer::CustomPaletteData> loaded;
    try {
        loaded = storage.loadCustomPalettes();
    } catch (const hueloom::FormatError&) {
        return 0;
    }
    // The stored form keeps at most five palettes.
    if (loaded.size() > 5) loaded.resize(5);
    storage.saveCustomPalettes(loaded);
    if (storage.loadCustomPalettes() != loaded) std::abort();
    return 0;
}
