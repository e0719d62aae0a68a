// The preferences file as the application reads it at start: any bytes give
// a store (a damaged file is kept aside and the store starts empty), and every
// setting then loads or fails its own load with a typed error.
// fuzz-links: hueloom_fuzz_app_services
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "common/errors.h"
#include "fuzz_support.h"
#include "services/palette_storage.h"
#include "services/preferences_store.h"

namespace {

template <typename Load>
void loadOrFail(Load load) {
    try {
        load();
    } catch (const hueloom::FormatError&) {
    } catch (const hueloom::app::PreferenceTypeError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The store moves a damaged file aside; start each input from a clean folder.
    const auto folder = fuzz_support::scratchFolder() / "preferences";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / "preferences.json";
    fuzz_support::writeInputTo(file, data, size);

    hueloom::app::PreferencesStore store(QString::fromStdString(file.string()));
    for (const QString& key : store.keys()) {
        loadOrFail([&] { (void)store.getString(key); });
        loadOrFail([&] { (void)store.getInt(key); });
        loadOrFail([&] { (void)store.getBool(key); });
    }
    const hueloom::app::PaletteStorage storage(store);
    loadOrFail([&] { (void)storage.loadCustomPalettes(); });
    loadOrFail([&] { (void)storage.loadSelectedPaletteId(); });
    loadOrFail([&] { (void)storage.loadBrandId(); });
    loadOrFail([&] { (void)storage.loadGenerationSteps(); });
    loadOrFail([&] { (void)storage.loadQualityDisplayMode(); });
    loadOrFail([&] { (void)storage.loadPosterizationLevel(); });
    loadOrFail([&] { (void)storage.loadSamplingRadius(); });
    loadOrFail([&] { (void)storage.loadPaintRangeEnabled(); });
    return 0;
}
