#pragma once
// The paints the main screen mixes from: the brand, the preset and user
// palettes, the selected one, and its generated candidate mixes (from the
// per-palette cache on disk, or generated in the background while the
// generation overlay shows), with the matcher's facts prepared for them.
//
// A cache read or a generation answers on the interface thread; a newer
// request makes older answers count for nothing. A generation holds no thread
// while it waits: the service runs it on the core's pool and its outcome is
// posted back here; the cache save and the matcher's facts follow on a worker. While the application is in
// the background a request is only remembered, and the last one runs when it
// comes back.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "color_science/brand.h"
#include "color_science/pigment_loader.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/palette.h"
#include "palette_mixer/prepared_mixes.h"
#include "services/background_task.h"

namespace hueloom::app {

class PaletteStorage;

struct PaletteSessionDependencies {
    PaletteStorage* storage = nullptr;  // null: nothing is loaded
    // Where generated palettes are cached (created when missing).
    QString cacheDirectory;
    // Empty: the shipped network weights.
    palette_mixer::GenerationService::WeightsLoader weightsLoader;
    BackgroundWorkObserver backgroundWorkObserver;
    // Lets the generation overlay appear before the first heavy run starts.
    int firstGenerationWaitMs = 500;
    // A generation still running after this long is reported as failed.
    std::chrono::milliseconds generationTimeLimit = palette_mixer::GenerationService::kTimeLimit;
};

class PaletteSession : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The palette session is made by the main screen")

    Q_PROPERTY(bool hasBrand READ hasBrand NOTIFY paletteChanged)
    Q_PROPERTY(bool hasPalettes READ hasPalettes NOTIFY paletteChanged)
    Q_PROPERTY(QString paletteName READ paletteName NOTIFY paletteChanged)
    Q_PROPERTY(QString selectedPaletteId READ selectedPaletteId NOTIFY paletteChanged)
    Q_PROPERTY(int customPaletteCount READ customPaletteCount NOTIFY paletteChanged)
    Q_PROPERTY(int mixCount READ mixCount NOTIFY mixesChanged)
    Q_PROPERTY(bool initialGenerationDone READ initialGenerationDone NOTIFY generationChanged)
    Q_PROPERTY(bool generationOverlayVisible READ generationOverlayVisible NOTIFY generationChanged)
    Q_PROPERTY(bool generationFailed READ generationFailed NOTIFY generationChanged)
    Q_PROPERTY(QString generationErrorMessage READ generationErrorMessage NOTIFY generationChanged)

public:
    explicit PaletteSession(QObject* parent = nullptr);
    ~PaletteSession() override;

    // Creates the cache and the generation service; call once, before load().
    void setDependencies(PaletteSessionDependencies dependencies);
    // Brand, pigments, presets and user palettes, the stored selection (else
    // the Zorn preset); then the selected palette's mixes are generated.
    void load();

    // Generation of a palette's mixes (cache hit, or generated and cached).
    void triggerGeneration(const QString& paletteId);
    Q_INVOKABLE void retryGeneration();
    // The overlay's failure form was closed without a retry.
    Q_INVOKABLE void hideGenerationOverlay();
    // 3- and 4-paint mixes: another signature, so the mixes are made again.
    void setIncludeTertiary(bool on);
    void setIncludeQuaternary(bool on);
    bool includeTertiary() const { return _includeTertiary; }
    bool includeQuaternary() const { return _includeQuaternary; }
    // In the background a request is only remembered; back in front the last one runs.
    void setAppPaused(bool paused);
    bool appPaused() const { return _appPaused; }

    // ---- palette commands (palette_session_edits.cpp) ----
    // The painter's palettes are kept to this many.
    static constexpr int kMaxCustomPalettes = 5;
    enum class BuilderOutcome { none, saved, selected };
    // The builder's result: a new or changed palette of the painter's is
    // stored and selected, and stays selected at the next start; a preset or
    // an unchanged palette is selected as by selectPalette.
    BuilderOutcome applyBuilderResult(const std::vector<std::string>& codes, const QString& id, const QString& name);
    // Selects a palette, stores the choice and makes its mixes. False for an unknown id.
    bool selectPalette(const QString& id);
    // Removes the painter's palette; when it was selected, Zorn is shown in
    // its place (the stored selection and the mixes follow the next choice).
    // Gives the deleted palette's name, nothing for an unknown id.
    std::optional<QString> deletePalette(const QString& id);
    // A new palette of the painter's, stored and selected (at the next start
    // too), its mixes made.
    void addCustomPalette(const QString& id, const QString& name, const std::vector<std::string>& codes);
    // The painter's palettes replaced by `palettes` (the first five), stored;
    // the selection goes to Zorn when its palette is gone.
    void replaceCustomPalettes(std::vector<palette_mixer::CustomPaletteData> palettes);
    // "Image Palette", else "Image Palette 2", 3, ... the first not taken.
    QString imagePaletteName() const;
    QStringList allPaletteNames() const;
    const std::vector<palette_mixer::CustomPaletteData>& customPaletteData() const { return _customPaletteData; }
    int customPaletteCount() const { return static_cast<int>(_customPaletteData.size()); }

    // The paints of a palette id (user palette or preset), and of the selected palette.
    std::vector<std::string> paintCodesOf(const std::string& paletteId) const;
    static std::vector<std::string> presetPaintCodes(const std::string& presetId);
    // Codes resolved in the paint catalogue, in their order; unknown codes are dropped.
    static std::vector<palette_mixer::PaintColor> resolvePaints(const std::vector<std::string>& codes);
    std::vector<palette_mixer::PaintColor> selectedPaints() const;

    // The mixes and the matcher's facts for the selected palette's paints, or
    // nothing while there are no mixes. Prepared on a worker with the cache;
    // worked out again only when the palette changed while its mixes are made.
    std::shared_ptr<const palette_mixer::PreparedMixes> preparedMixes();

    bool hasBrand() const { return _brand.has_value(); }
    bool hasPalettes() const { return !_allPalettes.empty(); }
    bool hasSelectedPalette() const { return _selectedPalette.has_value(); }
    const std::optional<palette_mixer::Palette>& selectedPalette() const { return _selectedPalette; }
    QString paletteName() const;
    QString selectedPaletteId() const;
    int mixCount() const { return _mixes ? static_cast<int>(_mixes->size()) : 0; }
    bool initialGenerationDone() const { return _initialGenerationDone; }
    bool generationOverlayVisible() const { return _generationOverlayVisible; }
    bool generationFailed() const { return _generationFailed; }
    QString generationErrorMessage() const { return _generationErrorMessage; }

signals:
    void paletteChanged();
    // The selected palette changed by a command: a pick is worked out again.
    void selectionEdited();
    void mixesChanged();
    void generationChanged();

private:
    struct GenerationAnswer;
    struct GenerationRun {
        quint64 id = 0;
        QString paletteId;
        std::string signature;
        std::vector<palette_mixer::PaintColor> paints;
        int steps = 0;
        // The predictions of the palette's earlier run (its cache file of
        // another signature), which this run need not make again.
        std::shared_ptr<const palette_mixer::KnownPredictions> reusable;
    };

    void _loadBrand();
    void _saveCustomPalettes();
    void _storeSelectedPaletteId(const QString& id);
    void _rebuildAllPalettes();
    void _selectAndGenerate(const palette_mixer::Palette& palette);
    const palette_mixer::Palette* _findPalette(const std::string& id) const;
    void _loadPalettes();
    palette_mixer::GenerationOptions _generationOptions(int steps) const;
    void _continueGeneration(GenerationRun run);
    void _runGeneration(GenerationRun run);
    void _generationEnded(GenerationRun run, palette_mixer::GenerationOutcome outcome);
    void _keepGeneratedMixes(GenerationRun run, std::vector<palette_mixer::MixedColor> mixes,
                             palette_mixer::MixturePredictions predictions);
    void _showGenerationFailure(const QString& reason);
    void _setMixes(std::shared_ptr<const std::vector<palette_mixer::MixedColor>> mixes,
                   std::shared_ptr<const palette_mixer::PreparedMixes> prepared);
    void _setGenerationOverlay(bool visible, bool failed, const QString& message);
    void _markInitialGenerationDone();

    PaletteSessionDependencies _deps;
    // Destroyed first of all (see the destructor).
    std::unique_ptr<palette_mixer::GenerationService> _generationService;
    std::optional<palette_mixer::GenerationCache> _generationCache;

    std::optional<color_science::Brand> _brand;
    std::shared_ptr<const color_science::PigmentList> _pigments;
    std::vector<palette_mixer::Palette> _allPalettes;
    std::vector<palette_mixer::CustomPaletteData> _customPaletteData;
    std::optional<palette_mixer::Palette> _selectedPalette;
    std::shared_ptr<const std::vector<palette_mixer::MixedColor>> _mixes;
    std::shared_ptr<const palette_mixer::PreparedMixes> _prepared;
    bool _includeTertiary = true;
    bool _includeQuaternary = true;

    bool _appPaused = false;
    std::optional<QString> _pendingGenerationPaletteId;
    bool _initialGenerationDone = false;
    quint64 _generationRequestId = 0;
    QString _lastGenerationPaletteId;
    bool _generationOverlayVisible = false;
    bool _generationFailed = false;
    QString _generationErrorMessage;
};

}  // namespace hueloom::app
