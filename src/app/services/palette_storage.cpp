/*
 * Maps each palette and view setting to its preferences key and type, turning absent keys into
 * defaults. Reads go straight to PreferencesStore, so a key of the wrong type surfaces as its
 * PreferenceTypeError; each save is one store write, which can throw PreferenceWriteError.
 */
#include "services/palette_storage.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "common/errors.h"
#include "services/preference_keys.h"

namespace hueloom::app {

void PaletteStorage::migrateIfNeeded() {
    // An absent version counts as 0, so a store with no version, a brand-new one included, is
    // cleared and stamped with 3; a stored 3 or higher returns without any write.
    const qint64 version = _store.getInt(prefs::kDataVersion).value_or(prefs::kDataVersionDefault);
    if (version >= prefs::kCurrentDataVersion) return;
    // Clearing erases every key, the account session and the mentor notes included, in one write;
    // the version is a second write.
    _store.clear();
    _store.setInt(prefs::kDataVersion, prefs::kCurrentDataVersion);
}

std::vector<palette_mixer::CustomPaletteData> PaletteStorage::loadCustomPalettes() const {
    const std::optional<QString> text = _store.getString(prefs::kCustomPalettes);
    if (!text) return {};
    nlohmann::json palettes;
    try {
        palettes = nlohmann::json::parse(text->toStdString());
    } catch (const nlohmann::json::exception& error) {
        throw FormatError(std::string("stored custom palettes are not JSON: ") + error.what());
    }
    if (!palettes.is_array()) throw FormatError("stored custom palettes are not a JSON array");
    std::vector<palette_mixer::CustomPaletteData> loaded;
    loaded.reserve(palettes.size());
    for (const auto& palette : palettes) {
        // Each element must be an object before CustomPaletteData::fromJson sees it; the first bad
        // element fails the whole load.
        if (!palette.is_object()) throw FormatError("a stored custom palette is not a JSON object");
        loaded.push_back(palette_mixer::CustomPaletteData::fromJson(palette));
    }
    return loaded;
}

void PaletteStorage::saveCustomPalettes(const std::vector<palette_mixer::CustomPaletteData>& palettes) {
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    for (const auto& palette : palettes) {
        // The cap is checked before each push, so with seven palettes the first five are written
        // and the last two dropped.
        if (kept.size() == static_cast<std::size_t>(prefs::kMaxCustomPalettes)) break;
        kept.push_back(palette.toJson());
    }
    _store.setString(prefs::kCustomPalettes, QString::fromStdString(kept.dump()));
}

std::optional<QString> PaletteStorage::loadSelectedPaletteId() const {
    return _store.getString(prefs::kSelectedPaletteId);
}

void PaletteStorage::saveSelectedPaletteId(const QString& id) { _store.setString(prefs::kSelectedPaletteId, id); }

QString PaletteStorage::loadBrandId() const {
    return _store.getString(prefs::kSelectedBrand).value_or(prefs::kSelectedBrandDefault);
}

int PaletteStorage::loadGenerationSteps() const {
    return loadInt(prefs::kGenerationSteps, prefs::kGenerationStepsDefault);
}

QualityDisplayMode PaletteStorage::loadQualityDisplayMode() const {
    const std::optional<QString> name = _store.getString(prefs::kQualityDisplayMode);
    // Only an absent key gives stars here; a stored name is handed to qualityDisplayModeFromName
    // as it is.
    return name ? qualityDisplayModeFromName(*name) : QualityDisplayMode::stars;
}

void PaletteStorage::saveQualityDisplayMode(QualityDisplayMode mode) {
    _store.setString(prefs::kQualityDisplayMode, qualityDisplayModeName(mode));
}

bool PaletteStorage::loadFleshFocusEnabled() const { return loadFlag(prefs::kFleshFocusEnabled); }
void PaletteStorage::saveFleshFocusEnabled(bool on) { _store.setBool(prefs::kFleshFocusEnabled, on); }
bool PaletteStorage::loadLandscapeFocusEnabled() const { return loadFlag(prefs::kLandscapeFocusEnabled); }
void PaletteStorage::saveLandscapeFocusEnabled(bool on) { _store.setBool(prefs::kLandscapeFocusEnabled, on); }
bool PaletteStorage::loadPaintRangeEnabled() const { return loadFlag(prefs::kPaintRangeEnabled); }
void PaletteStorage::savePaintRangeEnabled(bool on) { _store.setBool(prefs::kPaintRangeEnabled, on); }
bool PaletteStorage::loadPosterizationEnabled() const { return loadFlag(prefs::kPosterizationEnabled); }
void PaletteStorage::savePosterizationEnabled(bool on) { _store.setBool(prefs::kPosterizationEnabled, on); }

int PaletteStorage::loadPosterizationLevel() const {
    return loadInt(prefs::kPosterizationLevel, prefs::kPosterizationLevelDefault);
}
void PaletteStorage::savePosterizationLevel(int levels) { _store.setInt(prefs::kPosterizationLevel, levels); }

int PaletteStorage::loadSamplingRadius() const { return loadInt(prefs::kSamplingRadius, prefs::kSamplingRadiusDefault); }
void PaletteStorage::saveSamplingRadius(int radius) { _store.setInt(prefs::kSamplingRadius, radius); }

// Each focus, range and posterization flag reads as false when absent.
bool PaletteStorage::loadFlag(const QString& key) const { return _store.getBool(key).value_or(false); }

int PaletteStorage::loadInt(const QString& key, int fallback) const {
    const std::optional<qint64> value = _store.getInt(key);
    // Absent gives the caller's fallback, such as 13 steps, 8 posterization levels or a sampling
    // radius of 1.
    if (!value) return fallback;
    // The store holds 64-bit integers, so a value such as 3000000000, beyond int's maximum of
    // 2147483647, is rejected as a type error rather than truncated.
    if (*value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        throw PreferenceTypeError("preference \"" + key.toStdString() + "\" is out of the integer range");
    }
    return static_cast<int>(*value);
}

}  // namespace hueloom::app
