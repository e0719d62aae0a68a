#pragma once
// Typed access to the palette and view settings in the preferences store, and
// the one-time schema migration that start-up runs before anything else reads
// the store. Holds no state of its own.
#include <QString>
#include <optional>
#include <vector>

#include "palette_mixer/palette.h"

#include "services/preferences_store.h"
#include "services/quality_display_mode.h"

namespace hueloom::app {

class PaletteStorage {
public:
    explicit PaletteStorage(PreferencesStore& store) : _store(store) {}

    // Below the current data version every key is erased, then the version is written.
    void migrateIfNeeded();

    // The stored user palettes, in stored order; absent gives an empty list.
    // Throws FormatError when the text is not a JSON array of well-formed
    // palette objects (nothing is dropped silently: the caller decides).
    std::vector<palette_mixer::CustomPaletteData> loadCustomPalettes() const;
    // Stores the first five palettes; later ones are dropped.
    void saveCustomPalettes(const std::vector<palette_mixer::CustomPaletteData>& palettes);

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

    PreferencesStore& _store;
};

}  // namespace hueloom::app
