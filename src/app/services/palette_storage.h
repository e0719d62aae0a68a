#pragma once
// Typed access to the palette and view settings in the preferences store, and
// the one-time schema migration that start-up runs before anything else reads
// the store. Holds no state of its own.
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

#include "services/preferences_store.h"
#include "services/quality_display_mode.h"

namespace hueloom::app {

class PaletteStorage {
public:
    explicit PaletteStorage(PreferencesStore& store) : store_(store) {}

    // Below the current data version every key is erased, then the version is written.
    void migrateIfNeeded();

    // The stored user palettes as their JSON objects, in stored order; absent
    // gives an empty array. Throws FormatError when the text is not a JSON
    // array of objects.
    nlohmann::json loadCustomPalettesJson() const;
    // Stores the first five objects of the array; later ones are dropped.
    void saveCustomPalettesJson(const nlohmann::json& palettes);

    std::optional<QString> loadSelectedPaletteId() const;
    void saveSelectedPaletteId(const QString& id);
    QString loadBrandId() const;
    int loadGenerationSteps() const;
    QualityDisplayMode loadQualityDisplayMode() const;
    void saveQualityDisplayMode(QualityDisplayMode mode);
    bool loadFleshFocusEnabled() const;
    void saveFleshFocusEnabled(bool on);
    bool loadLandscapeFocusEnabled() const;
    void saveLandscapeFocusEnabled(bool on);
    bool loadPaintRangeEnabled() const;
    void savePaintRangeEnabled(bool on);
    bool loadPosterizationEnabled() const;
    void savePosterizationEnabled(bool on);
    int loadPosterizationLevel() const;
    void savePosterizationLevel(int levels);
    int loadSamplingRadius() const;
    void saveSamplingRadius(int radius);

private:
    bool loadFlag(const QString& key) const;
    int loadInt(const QString& key, int fallback) const;

    PreferencesStore& store_;
};

}  // namespace hueloom::app
