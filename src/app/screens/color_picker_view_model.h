#pragma once
// The main screen's state and commands: the reference image and its view
// transform, the pick and its recipes, the selected palette and its generated
// mixes, the settings mirrored from the preferences, the side panels and the
// toolbar's inactivity fade. The QML screen only presents these values and
// forwards the user's gestures here.
//
// All state lives on the interface thread. Decoding, cache reads and writes,
// generation and the refinement of a pick run on the thread pool with copies
// of their inputs; their answers come back through the event loop and are
// dropped when a newer request (counted per kind) has started since, or when
// the view model is gone.
//
// Use from QML:
//   ColorPickerViewModel { id: vm; services: root.services }
//   Component.onCompleted: vm.initState()
// Tests hand in their own dependencies with setDependencies() instead.
#include <QColor>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "color_science/brand.h"
#include "color_science/pigment.h"
#include "imaging/image_loader.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/generation_service.h"
#include "palette_mixer/mixed_color.h"
#include "palette_mixer/paint_color.h"
#include "palette_mixer/palette.h"
#include "palette_mixer/prepared_mixes.h"
#include "palette_mixer/recipe_matcher.h"
#include "services/quality_display_mode.h"

#include <QQuickItem>

namespace hueloom::app {

class AppServices;
class FileDialogService;
class PaletteStorage;
class PreferencesStore;
class SheetController;
class UpdateService;
class UrlLauncher;

// The screen's timers; tests shorten them.
struct ColorPickerTimings {
    int panEndDebounceMs = 150;
    // The toolbar fades 2 s + 30 s after the last pointer-down.
    int inactivityDelayMs = 2000;
    int inactivityMs = 30000;
    // Lets the generation overlay appear before the first heavy run starts.
    int firstGenerationWaitMs = 500;
    // The proposed paints of a palette made from the picture stay on screen
    // this long, then fade out over the overlay's fade before they are removed.
    int analysisOverlayMs = 3000;
    int analysisOverlayFadeMs = 500;
};

struct ColorPickerDependencies {
    PreferencesStore* preferences = nullptr;  // required
    UpdateService* updates = nullptr;         // optional: no update notice without it
    FileDialogService* fileDialog = nullptr;  // optional: "Load new image" reports it missing
    UrlLauncher* urlLauncher = nullptr;       // optional: the update's download link
    // Where generated palettes are cached; empty: "<per-user app data>/generation_cache".
    QString cacheDirectory;
    // Empty: the shipped network weights.
    palette_mixer::GenerationService::WeightsLoader weightsLoader;
    // Called on the worker thread as each piece of background work starts
    // ("decode", "cache", "generate", "refine", "paint_range", "posterize").
    std::function<void(const char* work)> backgroundWorkObserver;
    ColorPickerTimings timings;
};

class ColorPickerViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/app_services.h")
    Q_MOC_INCLUDE("screens/sheet_controller.h")
    QML_ELEMENT
    Q_PROPERTY(hueloom::app::AppServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(hueloom::app::SheetController* sheetController READ sheetController CONSTANT)

    // Image
    Q_PROPERTY(bool hasImage READ hasImage NOTIFY imageChanged)
    Q_PROPERTY(QImage displayImage READ displayImage NOTIFY imageChanged)
    Q_PROPERTY(QSize imageSize READ imageSize NOTIFY imageChanged)
    Q_PROPERTY(bool isLoadingImage READ isLoadingImage NOTIFY loadingChanged)
    Q_PROPERTY(bool isProcessingFilter READ isProcessingFilter NOTIFY loadingChanged)

    // View transform: a scene point p is drawn at p × zoom + (panX, panY).
    Q_PROPERTY(double zoom READ zoom NOTIFY transformChanged)
    Q_PROPERTY(double panX READ panX NOTIFY transformChanged)
    Q_PROPERTY(double panY READ panY NOTIFY transformChanged)

    // Layout
    Q_PROPERTY(bool portrait READ portrait NOTIFY layoutChanged)
    Q_PROPERTY(double sidePanelTop READ sidePanelTop NOTIFY layoutChanged)
    Q_PROPERTY(bool recipeSheetShown READ recipeSheetShown NOTIFY layoutChanged)
    Q_PROPERTY(bool recipeSidePanelAvailable READ recipeSidePanelAvailable NOTIFY layoutChanged)

    // Pick
    Q_PROPERTY(bool hasPickedColor READ hasPickedColor NOTIFY pickChanged)
    Q_PROPERTY(QColor pickedColor READ pickedColor NOTIFY pickChanged)
    Q_PROPERTY(bool hasPickedPosition READ hasPickedPosition NOTIFY pickChanged)
    Q_PROPERTY(QPointF pickedLocalPosition READ pickedLocalPosition NOTIFY pickChanged)
    Q_PROPERTY(double markerOpacity READ markerOpacity NOTIFY markerOpacityChanged)
    Q_PROPERTY(bool isLongPressing READ isLongPressing NOTIFY pickChanged)
    Q_PROPERTY(bool shouldShowMagnifier READ shouldShowMagnifier NOTIFY pickChanged)
    Q_PROPERTY(QPointF magnifierPosition READ magnifierPosition NOTIFY pickChanged)

    // Recipes
    Q_PROPERTY(QVariant matches READ matches NOTIFY recipeChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY recipeChanged)
    Q_PROPERTY(int selectedMatchIndex READ selectedMatchIndex NOTIFY recipeChanged)
    Q_PROPERTY(bool isCalculating READ isCalculating NOTIFY recipeChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY recipeChanged)

    // Palette and generation
    Q_PROPERTY(bool hasBrand READ hasBrand NOTIFY paletteChanged)
    Q_PROPERTY(bool hasPalettes READ hasPalettes NOTIFY paletteChanged)
    Q_PROPERTY(QString paletteName READ paletteName NOTIFY paletteChanged)
    Q_PROPERTY(QString selectedPaletteId READ selectedPaletteId NOTIFY paletteChanged)
    Q_PROPERTY(int mixCount READ mixCount NOTIFY paletteChanged)
    Q_PROPERTY(bool initialGenerationDone READ initialGenerationDone NOTIFY generationChanged)
    Q_PROPERTY(bool generationOverlayVisible READ generationOverlayVisible NOTIFY generationChanged)
    Q_PROPERTY(bool generationFailed READ generationFailed NOTIFY generationChanged)
    Q_PROPERTY(QString generationErrorMessage READ generationErrorMessage NOTIFY generationChanged)

    // Settings
    Q_PROPERTY(int samplingRadius READ samplingRadius NOTIFY settingsChanged)
    Q_PROPERTY(bool fleshFocusEnabled READ fleshFocusEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool landscapeFocusEnabled READ landscapeFocusEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool includeTertiary READ includeTertiary NOTIFY settingsChanged)
    Q_PROPERTY(bool includeQuaternary READ includeQuaternary NOTIFY settingsChanged)
    Q_PROPERTY(bool posterizationEnabled READ posterizationEnabled NOTIFY settingsChanged)
    Q_PROPERTY(int posterizationLevel READ posterizationLevel NOTIFY settingsChanged)
    Q_PROPERTY(bool paintRangeEnabled READ paintRangeEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool showAiButtons READ showAiButtons NOTIFY settingsChanged)
    Q_PROPERTY(QString qualityDisplayMode READ qualityDisplayModeText NOTIFY settingsChanged)

    // Panels and toolbar
    Q_PROPERTY(bool recipePanelOpen READ recipePanelOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool settingsPanelOpen READ settingsPanelOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool filtersPanelOpen READ filtersPanelOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool controlsVisible READ controlsVisible NOTIFY controlsVisibleChanged)

    // The swatches of a palette just made from the picture: one
    // {"name", "hex"} entry per paint; empty while no overlay is shown.
    Q_PROPERTY(bool analysisOverlayShown READ analysisOverlayShown NOTIFY analysisOverlayChanged)
    Q_PROPERTY(QVariantList analysisOverlayPaints READ analysisOverlayPaints NOTIFY analysisOverlayChanged)
    Q_PROPERTY(double analysisOverlayOpacity READ analysisOverlayOpacity NOTIFY analysisOverlayChanged)

public:
    // The recipe sheet's sizes the screen moves it to.
    static constexpr double kSheetSizeOnCalculation = 0.4;
    static constexpr double kSheetSizeAfterNewImage = 0.25;
    static constexpr int kSheetAnimationMs = 300;
    static constexpr double kMinZoom = 0.1;
    static constexpr double kMaxZoom = 8.0;
    // At 4× and more the view is magnified enough; no loupe.
    static constexpr double kMagnifierMaxZoom = 4.0;
    static constexpr int kProblemNoticeMs = 4000;

    explicit ColorPickerViewModel(QObject* parent = nullptr);
    ~ColorPickerViewModel() override;

    AppServices* services() const { return services_; }
    // Takes the dependencies from the application's services.
    void setServices(AppServices* services);
    void setDependencies(ColorPickerDependencies dependencies);
    SheetController* sheetController() const { return _sheetController; }

    // Life cycle: loaders, last-image restore, update notice, inactivity fade.
    // Runs once; later calls do nothing.
    Q_INVOKABLE void initState();
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // Layout, reported by the view.
    Q_INVOKABLE void setLayoutSize(double width, double height, double topInset);
    Q_INVOKABLE void setViewerSize(double width, double height);
    Q_INVOKABLE void setImageRect(const QRectF& rect);

    // Gestures on the image area, in the area's own coordinates.
    Q_INVOKABLE void _onTapUp(const QPointF& position);
    Q_INVOKABLE void _onLongPressStart(const QPointF& position);
    Q_INVOKABLE void _onLongPressMoveUpdate(const QPointF& position);
    Q_INVOKABLE void _onLongPressEnd(const QPointF& position);
    Q_INVOKABLE void _onInteractionStart();
    Q_INVOKABLE void _onInteractionUpdate();
    Q_INVOKABLE void _onInteractionEnd();
    Q_INVOKABLE void _onPanEndDebounceComplete();
    // Pan and zoom of the view (zoom kept to 0.1 … 8.0, panning unbounded).
    Q_INVOKABLE void panBy(double dx, double dy);
    Q_INVOKABLE void zoomAt(double factor, const QPointF& focus);
    Q_INVOKABLE void resetTransform();

    // The pixel under a point of the view, or nothing (a null QVariant in QML).
    std::optional<QPoint> _localToImagePixel(const QPointF& point) const;
    Q_INVOKABLE QVariant localToImagePixel(const QPointF& point) const;
    std::optional<QColor> _extractColorAt(const QPointF& point) const;
    double _calculateMarkerOpacity() const;
    bool _shouldShowMagnifier() const;

    // Commands.
    Q_INVOKABLE void _onMatchIndexChanged(int index);
    Q_INVOKABLE void _onSamplingRadiusChanged(int radius);
    Q_INVOKABLE void _onFleshFocusEnabledChanged(bool on);
    Q_INVOKABLE void _onLandscapeFocusEnabledChanged(bool on);
    Q_INVOKABLE void _onIncludeTertiaryChanged(bool on);
    Q_INVOKABLE void _onIncludeQuaternaryChanged(bool on);
    Q_INVOKABLE void _onQualityDisplayModeChanged(const QString& mode);
    Q_INVOKABLE void _onShowAiButtonsChanged(bool on);
    Q_INVOKABLE void _toggleRecipePanel();
    Q_INVOKABLE void _showSettingsBottomSheet();
    Q_INVOKABLE void _showFiltersModal();
    Q_INVOKABLE void closeRecipePanel();
    Q_INVOKABLE void _resetInactivityTimer();
    Q_INVOKABLE void _triggerGeneration(const QString& paletteId);
    Q_INVOKABLE void retryGeneration();
    // The overlay's failure form was closed without a retry.
    Q_INVOKABLE void hideGenerationOverlay();
    // The side panels that exist, in drawing order: the closed ones first
    // (recipe, settings, filters), then the open one, so an open panel is
    // always drawn above the others while they slide. Empty in portrait.
    Q_INVOKABLE QStringList _buildOrderedSidePanels() const;
    // Every pointer-down on `window` resets the inactivity fade; the event
    // goes on to the views untouched.
    Q_INVOKABLE void observePointerDowns(QObject* window);
    Q_INVOKABLE void _pickAndLoadImage(QQuickItem* dialogParent = nullptr);
    Q_INVOKABLE void _loadDroppedImage(const QUrl& file);
    Q_INVOKABLE void openUpdateDownload();
    // Shows the paints over the picture for a few seconds, then fades them
    // out and removes them. A new call replaces the paints and starts the
    // time again.
    void _showAnalysisOverlay(std::vector<palette_mixer::PaintColor> paints);

    // Values
    bool hasImage() const { return !_image.isNull(); }
    QImage displayImage() const;
    QSize imageSize() const { return _image.size(); }
    bool isLoadingImage() const { return _isLoadingImage; }
    bool isProcessingFilter() const { return _isProcessingFilter; }
    double zoom() const { return _zoom; }
    double panX() const { return _pan.x(); }
    double panY() const { return _pan.y(); }
    bool portrait() const;
    double sidePanelTop() const;
    bool recipeSheetShown() const;
    bool recipeSidePanelAvailable() const;
    bool hasPickedColor() const { return _pickedColor.has_value(); }
    QColor pickedColor() const { return _pickedColor.value_or(QColor()); }
    bool hasPickedPosition() const { return _pickedLocalPosition.has_value(); }
    QPointF pickedLocalPosition() const { return _pickedLocalPosition.value_or(QPointF()); }
    std::optional<QPointF> pickedScenePosition() const { return _pickedScenePosition; }
    double markerOpacity() const { return _calculateMarkerOpacity(); }
    bool isLongPressing() const { return _isLongPressing; }
    bool shouldShowMagnifier() const { return _shouldShowMagnifier() && _magnifierPosition.has_value(); }
    QPointF magnifierPosition() const { return _magnifierPosition.value_or(QPointF()); }
    QVariant matches() const;
    int matchCount() const { return _matches ? static_cast<int>(_matches->size()) : 0; }
    const std::optional<std::vector<palette_mixer::ColorMatch>>& matchList() const { return _matches; }
    int selectedMatchIndex() const { return _selectedMatchIndex; }
    bool isCalculating() const { return _isCalculating; }
    QString errorMessage() const { return _errorMessage.value_or(QString()); }
    bool hasBrand() const { return _brand.has_value(); }
    bool hasPalettes() const { return !_allPalettes.empty(); }
    QString paletteName() const;
    QString selectedPaletteId() const;
    int mixCount() const { return _mixes ? static_cast<int>(_mixes->size()) : 0; }
    bool initialGenerationDone() const { return _initialGenerationDone; }
    bool generationOverlayVisible() const { return _generationOverlayVisible; }
    bool generationFailed() const { return _generationFailed; }
    QString generationErrorMessage() const { return _generationErrorMessage; }
    int samplingRadius() const { return _samplingRadius; }
    bool fleshFocusEnabled() const { return _fleshFocusEnabled; }
    bool landscapeFocusEnabled() const { return _landscapeFocusEnabled; }
    bool includeTertiary() const { return _includeTertiary; }
    bool includeQuaternary() const { return _includeQuaternary; }
    bool posterizationEnabled() const { return _posterizationEnabled; }
    int posterizationLevel() const { return _posterizationLevel; }
    bool paintRangeEnabled() const { return _paintRangeEnabled; }
    bool showAiButtons() const { return _showAiButtons; }
    QualityDisplayMode qualityDisplayMode() const { return _qualityDisplayMode; }
    QString qualityDisplayModeText() const { return qualityDisplayModeName(_qualityDisplayMode); }
    bool recipePanelOpen() const { return _recipePanelOpen; }
    bool settingsPanelOpen() const { return _settingsPanelOpen; }
    bool filtersPanelOpen() const { return _filtersPanelOpen; }
    bool controlsVisible() const { return _controlsVisible; }
    bool appPaused() const { return _appPaused; }
    bool analysisOverlayShown() const { return _analysisOverlayPaints.has_value(); }
    QVariantList analysisOverlayPaints() const;
    double analysisOverlayOpacity() const { return _analysisOverlayOpacity; }

    // The paints of a palette id (user palette or preset), and the selected palette's paints.
    std::vector<std::string> _getCurrentPaintCodes(const std::string& paletteId) const;
    static std::vector<std::string> _getPresetPaintCodes(const std::string& presetId);
    // Codes resolved in the paint catalogue, in their order; unknown codes are dropped.
    static std::vector<palette_mixer::PaintColor> resolvePaints(const std::vector<std::string>& codes);
    std::vector<palette_mixer::PaintColor> _getSelectedPaints() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void servicesChanged();
    void imageChanged();
    void loadingChanged();
    void transformChanged();
    void layoutChanged();
    void pickChanged();
    void markerOpacityChanged();
    void recipeChanged();
    void paletteChanged();
    void generationChanged();
    void settingsChanged();
    void panelsChanged();
    void controlsVisibleChanged();
    void analysisOverlayChanged();
    // A short message at the bottom of the window.
    void noticeRequested(const QString& text, int durationMs);
    // The "Update Available" dialog, once per run.
    void updateNoticeRequested(const QString& title, const QString& message);
    // A light haptic tick (the zoom limits); the desktop has no actuator.
    void lightHapticRequested();

private:
    struct DecodedImage;
    struct GenerationAnswer;

    void _loadBrand();
    void _loadPalettes();
    void _loadSamplingRadius();
    void _loadPosterizationSettings();
    void _loadPaintRangeSettings();
    void _loadFleshFocusSettings();
    void _loadLandscapeFocusSettings();
    void _loadButtonVisibility();
    void _restoreLastImage();
    void _retrieveLostImage();
    void _checkForUpdate();
    void _onTransformChanged();
    void _onPanelPositionChanged();

    enum class ImageSource { dialog, drop, restore };
    void loadImageFile(const QString& path, ImageSource source);
    void applyDecodedImage(DecodedImage decoded, const QString& path, ImageSource source);
    void buildDerivedViews();
    void _createPaintRangeImage();
    void _createPosterizedImage();

    void setPick(const QColor& color, const QPointF& localPosition, bool newAiRequest);
    void _calculateRecipe(const QColor& color, bool fromColorPick = true);
    bool recipeRunIsStale(quint64 runId) const { return runId != _recipeRequestId; }
    void failRecipe(quint64 runId, const QString& error);
    const palette_mixer::PreparedMixes& preparedFor(const std::vector<palette_mixer::PaintColor>& paints);

    void continueGeneration(quint64 runId, QString paletteId, std::string signature,
                            std::vector<palette_mixer::PaintColor> paints, int steps);
    void runGeneration(quint64 runId, QString paletteId, std::string signature,
                       std::vector<palette_mixer::PaintColor> paints, int steps);
    void setMixes(std::shared_ptr<const std::vector<palette_mixer::MixedColor>> mixes,
                  std::shared_ptr<const palette_mixer::PreparedMixes> prepared);
    void setGenerationOverlay(bool visible, bool failed, const QString& message);
    void markInitialGenerationDone();

    void openPanel(bool& panel);
    QPointF sceneToView(const QPointF& scene) const { return scene * _zoom + _pan; }
    QPointF viewToScene(const QPointF& view) const { return (view - _pan) / _zoom; }
    void notice(const QString& text, int durationMs);
    void setControlsVisible(bool visible);
    PaletteStorage& storage() const;
    void _setFocus(bool& changed, bool& other, bool on, void (PaletteStorage::*saveChanged)(bool),
                   void (PaletteStorage::*saveOther)(bool));

    template <typename Result, typename Work, typename Done>
    void runInBackground(Work work, Done done);

    AppServices* services_ = nullptr;
    ColorPickerDependencies deps_;
    std::unique_ptr<PaletteStorage> _storage;
    bool initialized_ = false;

    // Owned services and controllers.
    imaging::ImageLoader _imageLoader;
    SheetController* _sheetController = nullptr;
    std::shared_ptr<palette_mixer::GenerationService> _generationService;
    std::optional<palette_mixer::GenerationCache> _generationCache;

    // Image state.
    QImage _image;
    QImage _posterizedImage;
    QImage _paintRangeImage;
    bool _isProcessingFilter = false;
    bool _isLoadingImage = false;
    std::optional<QRectF> _imageRect;
    std::optional<QSizeF> _viewerSize;
    double _zoom = 1.0;
    QPointF _pan;
    QSizeF _layoutSize;
    double _topInset = 0;

    // Pick state.
    std::optional<QColor> _pickedColor;
    std::optional<QPointF> _pickedLocalPosition;
    std::optional<QPointF> _pickedScenePosition;
    std::optional<QPointF> _magnifierPosition;
    bool _isLongPressing = false;
    QTimer _panEndDebounceTimer;
    bool _maxZoomHapticFired = false;
    bool _minZoomHapticFired = false;

    // Recipe state.
    std::optional<std::vector<palette_mixer::ColorMatch>> _matches;
    QVariant _matchCards;
    int _selectedMatchIndex = 0;
    bool _isCalculating = false;
    std::optional<QString> _errorMessage;
    quint64 _recipeRequestId = 0;
    quint64 _aiRequestId = 0;

    // Palette state.
    std::optional<color_science::Brand> _brand;
    std::shared_ptr<const std::vector<color_science::Pigment>> _pigments;
    std::vector<palette_mixer::Palette> _allPalettes;
    std::vector<palette_mixer::Palette> _customPalettes;
    std::vector<palette_mixer::CustomPaletteData> _customPaletteData;
    std::optional<palette_mixer::Palette> _selectedPalette;
    std::shared_ptr<const std::vector<palette_mixer::MixedColor>> _mixes;
    // The matcher's facts of _mixes for the paints they were prepared with.
    std::shared_ptr<const palette_mixer::PreparedMixes> _prepared;
    bool _appPaused = false;
    std::optional<QString> _pendingGenerationPaletteId;
    bool _initialGenerationDone = false;
    quint64 _generationRequestId = 0;
    QString _lastGenerationPaletteId;
    bool _generationOverlayVisible = false;
    bool _generationFailed = false;
    QString _generationErrorMessage;

    // Settings mirrored from the preferences.
    int _samplingRadius = 1;
    bool _posterizationEnabled = false;
    int _posterizationLevel = 8;
    bool _paintRangeEnabled = false;
    bool _fleshFocusEnabled = false;
    bool _landscapeFocusEnabled = false;
    QualityDisplayMode _qualityDisplayMode = QualityDisplayMode::stars;
    bool _showAiButtons = true;
    bool _includeTertiary = true;
    bool _includeQuaternary = true;

    // Panels and toolbar.
    bool _recipePanelOpen = false;
    bool _settingsPanelOpen = false;
    bool _filtersPanelOpen = false;
    bool _controlsVisible = true;
    QTimer _inactivityDelayTimer;
    QTimer _inactivityTimer;

    // The swatch overlay of a palette made from the picture.
    std::optional<std::vector<palette_mixer::PaintColor>> _analysisOverlayPaints;
    double _analysisOverlayOpacity = 0.0;
    QTimer _analysisOverlayTimer;
    // Removes the paints once the fade-out has run.
    QTimer _analysisOverlayRemovalTimer;
};

}  // namespace hueloom::app
