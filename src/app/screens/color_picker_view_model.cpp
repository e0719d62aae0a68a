#include "screens/color_picker_view_model.h"

#include <QDir>
#include <QEvent>
#include <QFutureWatcher>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>
#include <exception>

#include "color_science/pigment_loader.h"
#include "image_reader.h"
#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/recipe_pick.h"
#include "platform/file_dialog_service.h"
#include "platform/url_launcher.h"
#include "screens/recipe_presentation.h"
#include "screens/sheet_controller.h"
#include "services/app_log.h"
#include "services/app_services.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

// The preset selected when nothing (or nothing that still exists) was stored.
const std::string kFallbackPresetId = "zorn";
const std::string kCustomPaletteIdPrefix = "custom_";
const QString kGenerationCacheFolder = QStringLiteral("generation_cache");
// Posterization levels outside this range are stored by older versions or by hand.
constexpr int kMinPosterizationLevel = 2;
constexpr int kMaxPosterizationLevel = 16;
// The zoom at which a gesture gives its one haptic tick at either limit.
constexpr double kMaxZoomHapticAt = 7.9;
constexpr double kMinZoomHapticAt = 0.11;
// The marker fades over this many logical pixels above the recipe sheet.
constexpr double kMarkerFadeDistance = 50;
// A landscape window at least this wide for its height has room for the side
// panels beside the toolbar; narrower ones start the panels below it.
constexpr double kWideWindowRatio = 1.8;
constexpr double kToolbarClearance = 139;
// What the paint-range view compresses the picture's lightness into.
constexpr double kPaintRangeMinL = 6.0;
constexpr double kPaintRangeMaxL = 97.0;

QImage imageFromBytes(const std::vector<std::uint8_t>& bytes, int width, int height) {
    if (width <= 0 || height <= 0 ||
        bytes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * imaging::kBytesPerPixel) {
        return {};
    }
    return QImage(bytes.data(), width, height, width * imaging::kBytesPerPixel, QImage::Format_RGBA8888).copy();
}

bool sameByteColor(const QColor& a, const QColor& b) {
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

}  // namespace

struct ColorPickerViewModel::DecodedImage {
    imaging::PixelBuffer pixels;
    QImage image;
};

struct ColorPickerViewModel::GenerationAnswer {
    std::shared_ptr<const std::vector<pm::MixedColor>> mixes;  // null: superseded, or not in the cache
    std::shared_ptr<const pm::PreparedMixes> prepared;

    static GenerationAnswer of(std::vector<pm::MixedColor> mixes, std::vector<pm::PaintColor> paints) {
        pm::precomputeOkLab(mixes);
        GenerationAnswer answer;
        answer.mixes = std::make_shared<const std::vector<pm::MixedColor>>(std::move(mixes));
        answer.prepared = std::make_shared<const pm::PreparedMixes>(answer.mixes, std::move(paints));
        return answer;
    }
};

// Runs `work` on the thread pool and hands its value, or the exception it
// threw, to `done` on this object's thread. Nothing arrives once this object
// is gone: the watcher dies with it.
template <typename Result, typename Work, typename Done>
void ColorPickerViewModel::runInBackground(Work work, Done done) {
    struct Outcome {
        std::optional<Result> value;
        std::exception_ptr error;
    };
    auto* watcher = new QFutureWatcher<Outcome>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [watcher, done = std::move(done)]() mutable {
        Outcome outcome = watcher->future().takeResult();
        watcher->deleteLater();
        done(std::move(outcome.value), outcome.error);
    });
    watcher->setFuture(QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.error = std::current_exception();
        }
        return outcome;
    }));
}

ColorPickerViewModel::ColorPickerViewModel(QObject* parent) : QObject(parent) {
    _sheetController = new SheetController(this);
    _panEndDebounceTimer.setSingleShot(true);
    _inactivityDelayTimer.setSingleShot(true);
    _inactivityTimer.setSingleShot(true);
    connect(&_panEndDebounceTimer, &QTimer::timeout, this, &ColorPickerViewModel::_onPanEndDebounceComplete);
    connect(&_inactivityDelayTimer, &QTimer::timeout, this, [this] { _inactivityTimer.start(); });
    connect(&_inactivityTimer, &QTimer::timeout, this, [this] { setControlsVisible(false); });
    _analysisOverlayTimer.setSingleShot(true);
    _analysisOverlayRemovalTimer.setSingleShot(true);
    connect(&_analysisOverlayTimer, &QTimer::timeout, this, [this] {
        _analysisOverlayOpacity = 0.0;
        emit analysisOverlayChanged();
        _analysisOverlayRemovalTimer.start();
    });
    connect(&_analysisOverlayRemovalTimer, &QTimer::timeout, this, [this] {
        _analysisOverlayPaints.reset();
        emit analysisOverlayChanged();
    });
}

// Timers stop and pending answers are dropped with their watchers; the
// generation service is shared with any worker still running it.
ColorPickerViewModel::~ColorPickerViewModel() = default;

void ColorPickerViewModel::setServices(AppServices* services) {
    if (services_ == services) return;
    services_ = services;
    if (services) {
        ColorPickerDependencies deps;
        deps.preferences = services->preferences();
        deps.updates = services->updates();
        deps.fileDialog = services->fileDialog();
        deps.urlLauncher = services->urlLauncher();
        setDependencies(std::move(deps));
    }
    emit servicesChanged();
}

void ColorPickerViewModel::setDependencies(ColorPickerDependencies dependencies) {
    deps_ = std::move(dependencies);
    _storage = deps_.preferences ? std::make_unique<PaletteStorage>(*deps_.preferences) : nullptr;
    _panEndDebounceTimer.setInterval(deps_.timings.panEndDebounceMs);
    _inactivityDelayTimer.setInterval(deps_.timings.inactivityDelayMs);
    _inactivityTimer.setInterval(deps_.timings.inactivityMs);
    _analysisOverlayTimer.setInterval(deps_.timings.analysisOverlayMs);
    _analysisOverlayRemovalTimer.setInterval(deps_.timings.analysisOverlayFadeMs);
    if (deps_.fileDialog) {
        connect(deps_.fileDialog, &FileDialogService::imageChosen, this,
                [this](const QString& path) { loadImageFile(path, ImageSource::dialog); });
        connect(deps_.fileDialog, &FileDialogService::cancelled, this, [this] {
            _isLoadingImage = false;
            emit loadingChanged();
        });
    }
}

PaletteStorage& ColorPickerViewModel::storage() const {
    if (!_storage) throw std::runtime_error("the preferences store is not available");
    return *_storage;
}

// ---------------------------------------------------------------- life cycle

void ColorPickerViewModel::initState() {
    if (initialized_) return;
    initialized_ = true;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ColorPickerViewModel::didChangeAppLifecycleState);

    QString cacheDir = deps_.cacheDirectory;
    if (cacheDir.isEmpty()) {
        cacheDir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                       .filePath(kGenerationCacheFolder);
    }
    if (!QDir().mkpath(cacheDir)) appLog(QStringLiteral("GenerationCache: cannot create ") + cacheDir);
    _generationCache.emplace(cacheDir.toStdString(), pm::shippedEngineFingerprint());
    _generationService = deps_.weightsLoader ? std::make_shared<pm::GenerationService>(deps_.weightsLoader)
                                             : std::make_shared<pm::GenerationService>();

    // The settings are read before the last image is restored (the store
    // answers at once), so a restored image always gets the derived views
    // its switches ask for.
    _retrieveLostImage();
    _loadBrand();
    if (_brand) _loadPalettes();
    _restoreLastImage();
    connect(_sheetController, &SheetController::sizeChanged, this, &ColorPickerViewModel::_onPanelPositionChanged);
    _loadButtonVisibility();
    _checkForUpdate();
    _resetInactivityTimer();
}

void ColorPickerViewModel::didChangeAppLifecycleState(Qt::ApplicationState state) {
    // Hidden and suspended are the desktop's "in the background"; a window that
    // merely lost the focus is still on screen and keeps working.
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        _appPaused = true;
    } else if (state == Qt::ApplicationActive) {
        _appPaused = false;
        if (_pendingGenerationPaletteId) {
            const QString id = *_pendingGenerationPaletteId;
            _pendingGenerationPaletteId.reset();
            _triggerGeneration(id);
        }
    }
}

void ColorPickerViewModel::_loadBrand() {
    try {
        const QString id = storage().loadBrandId();
        _brand = color_science::BrandRegistry::instance().brand(id.toStdString());
        emit paletteChanged();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot load the brand: ") + QString::fromUtf8(error.what()));
    }
}

void ColorPickerViewModel::_loadPalettes() {
    if (!_brand) return;
    try {
        _pigments = color_science::loadPigments(_brand->pigmentDataPath);
        std::vector<pm::Palette> presets = pm::createPalettePresets(*_pigments);

        std::vector<pm::CustomPaletteData> keptData;
        std::vector<pm::Palette> keptPalettes;
        for (pm::CustomPaletteData& data : storage().loadCustomPalettes()) {
            pm::Palette palette = data.toPalette(*_pigments);
            // A palette none of whose paints resolve stays stored but is not offered.
            if (palette.pigments.empty()) continue;
            keptData.push_back(std::move(data));
            keptPalettes.push_back(std::move(palette));
        }

        const std::optional<QString> storedId = storage().loadSelectedPaletteId();
        std::vector<pm::Palette> all = presets;
        all.insert(all.end(), keptPalettes.begin(), keptPalettes.end());
        const pm::Palette* selected = nullptr;
        if (storedId) {
            for (const auto& palette : all) {
                if (palette.id == storedId->toStdString()) {
                    selected = &palette;
                    break;
                }
            }
        }
        if (!selected) {
            for (const auto& palette : presets) {
                if (palette.id == kFallbackPresetId) selected = &palette;
            }
        }
        _selectedPalette = selected ? std::optional<pm::Palette>(*selected) : std::nullopt;
        _customPaletteData = std::move(keptData);
        _customPalettes = std::move(keptPalettes);
        _allPalettes = std::move(all);
        emit paletteChanged();
        emit layoutChanged();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot load the palettes: ") + QString::fromUtf8(error.what()));
    }
    _loadSamplingRadius();
    _loadPosterizationSettings();
    try {
        _qualityDisplayMode = storage().loadQualityDisplayMode();
        emit settingsChanged();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot load the quality display: ") +
               QString::fromUtf8(error.what()));
    }
    if (_selectedPalette) _triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

// Each settings loader leaves its field as it was when the store cannot answer.
#define HUELOOM_LOAD_SETTING(label, statement)                                                                  \
    try {                                                                                                        \
        statement;                                                                                               \
        emit settingsChanged();                                                                                  \
    } catch (const std::exception& error) {                                                                      \
        appLog(QStringLiteral("ColorPickerScreen: cannot load " label ": ") + QString::fromUtf8(error.what())); \
    }

void ColorPickerViewModel::_loadSamplingRadius() {
    HUELOOM_LOAD_SETTING("the sampling radius", _samplingRadius = storage().loadSamplingRadius())
}

void ColorPickerViewModel::_loadPosterizationSettings() {
    HUELOOM_LOAD_SETTING("the posterization", {
        const bool enabled = storage().loadPosterizationEnabled();
        const int level = storage().loadPosterizationLevel();
        _posterizationEnabled = enabled;
        _posterizationLevel = std::clamp(level, kMinPosterizationLevel, kMaxPosterizationLevel);
    })
    _loadPaintRangeSettings();
    _loadFleshFocusSettings();
}

void ColorPickerViewModel::_loadPaintRangeSettings() {
    HUELOOM_LOAD_SETTING("the paint range", _paintRangeEnabled = storage().loadPaintRangeEnabled())
}

void ColorPickerViewModel::_loadFleshFocusSettings() {
    HUELOOM_LOAD_SETTING("the flesh focus", _fleshFocusEnabled = storage().loadFleshFocusEnabled())
    _loadLandscapeFocusSettings();
}

void ColorPickerViewModel::_loadLandscapeFocusSettings() {
    HUELOOM_LOAD_SETTING("the landscape focus", _landscapeFocusEnabled = storage().loadLandscapeFocusEnabled())
}

void ColorPickerViewModel::_loadButtonVisibility() {
    HUELOOM_LOAD_SETTING("the AI buttons", {
        if (!deps_.preferences) throw std::runtime_error("the preferences store is not available");
        _showAiButtons = deps_.preferences->getBool(prefs::kShowAiButtons).value_or(prefs::kShowAiButtonsDefault);
    })
}

#undef HUELOOM_LOAD_SETTING

void ColorPickerViewModel::_restoreLastImage() {
    if (!deps_.preferences) return;
    std::optional<QString> path;
    try {
        path = deps_.preferences->getString(prefs::kLastImagePath);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot read the last image: ") + QString::fromUtf8(error.what()));
    }
    if (!path || path->isEmpty()) return;
    loadImageFile(*path, ImageSource::restore);
}

// A file dialog on the desktop cannot lose its answer while the application
// is stopped, so there is never a lost pick to restore.
void ColorPickerViewModel::_retrieveLostImage() {
    if (deps_.fileDialog && !deps_.fileDialog->retrieveLostPick().isEmpty()) {
        loadImageFile(deps_.fileDialog->retrieveLostPick(), ImageSource::restore);
    }
}

void ColorPickerViewModel::_checkForUpdate() {
    UpdateService* updates = deps_.updates;
    if (!updates || !updates->updateAvailable()) return;
    updates->setUpdateAvailable(false);
    const QString message = QStringLiteral("Hueloom %1 is available. You're on %2.")
                                .arg(updates->latestVersion(), updates->currentVersion());
    // After the screen's first frame: the dialog needs the window it opens over.
    QTimer::singleShot(0, this, [this, message] {
        emit updateNoticeRequested(QStringLiteral("Update Available"), message);
    });
}

void ColorPickerViewModel::openUpdateDownload() {
    if (!deps_.updates || deps_.updates->downloadUrl().isEmpty() || !deps_.urlLauncher) return;
    deps_.urlLauncher->openUrl(QUrl(deps_.updates->downloadUrl()));
}

void ColorPickerViewModel::_resetInactivityTimer() {
    _inactivityTimer.stop();
    _inactivityDelayTimer.stop();
    setControlsVisible(true);
    _inactivityDelayTimer.start();
}

void ColorPickerViewModel::setControlsVisible(bool visible) {
    if (_controlsVisible == visible) return;
    _controlsVisible = visible;
    emit controlsVisibleChanged();
}

void ColorPickerViewModel::notice(const QString& text, int durationMs) { emit noticeRequested(text, durationMs); }

// ---------------------------------------------------------------- image

void ColorPickerViewModel::_pickAndLoadImage(QQuickItem* dialogParent) {
    if (_isLoadingImage) return;
    if (!deps_.fileDialog) {
        notice(QStringLiteral("The file dialog is not available."), kProblemNoticeMs);
        return;
    }
    if (!deps_.fileDialog->pickImage(dialogParent)) {
        notice(QStringLiteral("The file dialog could not be opened."), kProblemNoticeMs);
        return;
    }
    _isLoadingImage = true;
    emit loadingChanged();
}

void ColorPickerViewModel::_loadDroppedImage(const QUrl& file) {
    if (_isLoadingImage) return;
    if (!file.isLocalFile()) {
        notice(QStringLiteral("Only image files from this computer can be opened."), kProblemNoticeMs);
        return;
    }
    loadImageFile(file.toLocalFile(), ImageSource::drop);
}

void ColorPickerViewModel::loadImageFile(const QString& path, ImageSource source) {
    _isLoadingImage = true;
    emit loadingChanged();
    const std::string file = path.toStdString();
    runInBackground<DecodedImage>(
        [observer = deps_.backgroundWorkObserver, file] {
            if (observer) observer("decode");
            DecodedImage decoded;
            decoded.pixels = imageio::loadAndDownsampleImage(file);
            decoded.image = imageFromBytes(decoded.pixels.bytes, decoded.pixels.width, decoded.pixels.height);
            return decoded;
        },
        [this, path, source](std::optional<DecodedImage> decoded, std::exception_ptr error) {
            _isLoadingImage = false;
            emit loadingChanged();
            if (decoded) {
                applyDecodedImage(std::move(*decoded), path, source);
                return;
            }
            const QString reason = errorText(error);
            appLog(QStringLiteral("ImageLoader: cannot open ") + path + QStringLiteral(": ") + reason);
            if (source == ImageSource::restore) {
                // A deleted or moved file is not tried again at the next start.
                try {
                    if (deps_.preferences) deps_.preferences->remove(prefs::kLastImagePath);
                } catch (const std::exception& e) {
                    appLog(QStringLiteral("ColorPickerScreen: cannot forget the last image: ") +
                           QString::fromUtf8(e.what()));
                }
                return;
            }
            // The previous picture stays; the painter learns why nothing changed.
            notice(QStringLiteral("Could not open the image: ") + reason, kProblemNoticeMs);
        });
}

void ColorPickerViewModel::applyDecodedImage(DecodedImage decoded, const QString& path, ImageSource source) {
    appLog(QStringLiteral("ColorPickerScreen: opened a %1 x %2 picture").arg(decoded.pixels.width).arg(decoded.pixels.height));
    _imageLoader.clearCache();
    _imageLoader.cacheByteData(std::move(decoded.pixels));
    _image = std::move(decoded.image);
    _posterizedImage = QImage();
    _paintRangeImage = QImage();
    _isProcessingFilter = false;
    _pickedColor.reset();
    _pickedLocalPosition.reset();
    _pickedScenePosition.reset();
    _matches.reset();
    _matchCards = QVariant();
    _selectedMatchIndex = 0;
    _isCalculating = false;
    _errorMessage.reset();
    ++_recipeRequestId;  // a calculation for the previous picture no longer counts
    _imageRect.reset();
    emit imageChanged();
    emit pickChanged();
    emit recipeChanged();
    emit layoutChanged();
    emit markerOpacityChanged();
    buildDerivedViews();
    if (source != ImageSource::restore) {
        resetTransform();
        if (recipeSheetShown()) {
            _sheetController->animateTo(kSheetSizeAfterNewImage, kSheetAnimationMs, SheetController::Curve::EaseOut);
        }
        try {
            if (deps_.preferences) deps_.preferences->setString(prefs::kLastImagePath, path);
        } catch (const std::exception& error) {
            appLog(QStringLiteral("ColorPickerScreen: cannot remember the last image: ") +
                   QString::fromUtf8(error.what()));
        }
    }
}

void ColorPickerViewModel::buildDerivedViews() {
    if (_paintRangeEnabled && _brand) {
        if (auto job = _imageLoader.computePaintRange()) {
            runInBackground<imaging::PaintRangeResult>(
                [observer = deps_.backgroundWorkObserver, job = *job] {
                    if (observer) observer("paint_range");
                    return imaging::runPaintRange(job);
                },
                [this](std::optional<imaging::PaintRangeResult> result, std::exception_ptr error) {
                    if (!result) {
                        appLog(QStringLiteral("ImageLoader: paint range failed: ") + errorText(error));
                        return;
                    }
                    if (!_imageLoader.storePaintRange(std::move(*result))) return;
                    _createPaintRangeImage();
                    // The posterization follows the compressed pixels while the paint range is on.
                    if (_posterizationEnabled) {
                        _imageLoader.clearPosterization();
                        buildDerivedViews();
                    }
                });
            return;
        }
        _createPaintRangeImage();
    }
    if (_posterizationEnabled) {
        if (auto job = _imageLoader.computePosterization(_posterizationLevel, _paintRangeEnabled)) {
            runInBackground<imaging::PosterizationResult>(
                [observer = deps_.backgroundWorkObserver, job = *job] {
                    if (observer) observer("posterize");
                    return imaging::runPosterization(job);
                },
                [this](std::optional<imaging::PosterizationResult> result, std::exception_ptr error) {
                    if (!result) {
                        appLog(QStringLiteral("ImageLoader: posterization failed: ") + errorText(error));
                        return;
                    }
                    if (_imageLoader.storePosterization(std::move(*result))) _createPosterizedImage();
                });
            return;
        }
        _createPosterizedImage();
    }
}

void ColorPickerViewModel::_createPaintRangeImage() {
    const auto& data = _imageLoader.paintRangeData();
    _paintRangeImage = data ? imageFromBytes(*data, _imageLoader.cachedWidth(), _imageLoader.cachedHeight()) : QImage();
    emit imageChanged();
}

void ColorPickerViewModel::_createPosterizedImage() {
    const auto& data = _imageLoader.posterizedData();
    _posterizedImage = data ? imageFromBytes(*data, _imageLoader.cachedWidth(), _imageLoader.cachedHeight()) : QImage();
    emit imageChanged();
}

// What is on screen is what a pick samples: the posterized pixels, else the
// paint-range pixels, else the picture.
QImage ColorPickerViewModel::displayImage() const {
    if (_posterizationEnabled && !_posterizedImage.isNull()) return _posterizedImage;
    if (_paintRangeEnabled && !_paintRangeImage.isNull()) return _paintRangeImage;
    return _image;
}

// ---------------------------------------------------------------- analysis overlay

// The timers belong to the view model, so nothing fires once the screen is
// gone. Both are cancelled: a removal still pending from an earlier overlay
// would otherwise take the new paints away half a second after they appear.
void ColorPickerViewModel::_showAnalysisOverlay(std::vector<pm::PaintColor> paints) {
    _analysisOverlayTimer.stop();
    _analysisOverlayRemovalTimer.stop();
    _analysisOverlayPaints = std::move(paints);
    _analysisOverlayOpacity = 1.0;
    emit analysisOverlayChanged();
    _analysisOverlayTimer.start();
}

QVariantList ColorPickerViewModel::analysisOverlayPaints() const {
    QVariantList entries;
    if (!_analysisOverlayPaints) return entries;
    for (const pm::PaintColor& paint : *_analysisOverlayPaints) {
        entries.append(QVariantMap{{QStringLiteral("name"), QString::fromStdString(paint.name)},
                                   {QStringLiteral("hex"), QString::fromStdString(paint.hex)}});
    }
    return entries;
}

// ---------------------------------------------------------------- layout and transform

void ColorPickerViewModel::setLayoutSize(double width, double height, double topInset) {
    const QSizeF size(width, height);
    if (size == _layoutSize && topInset == _topInset) return;
    _layoutSize = size;
    _topInset = topInset;
    emit layoutChanged();
    emit markerOpacityChanged();
}

void ColorPickerViewModel::setViewerSize(double width, double height) { _viewerSize = QSizeF(width, height); }

void ColorPickerViewModel::setImageRect(const QRectF& rect) { _imageRect = rect; }

bool ColorPickerViewModel::portrait() const {
    // A square window is landscape; before the first layout nothing is known.
    return _layoutSize.height() > 0 && _layoutSize.width() / _layoutSize.height() < 1.0;
}

double ColorPickerViewModel::sidePanelTop() const {
    if (_layoutSize.height() <= 0) return 0;
    return _layoutSize.width() / _layoutSize.height() >= kWideWindowRatio ? 0 : _topInset + kToolbarClearance;
}

bool ColorPickerViewModel::recipeSheetShown() const {
    return portrait() && hasImage() && hasPalettes() && hasBrand();
}

bool ColorPickerViewModel::recipeSidePanelAvailable() const {
    return !portrait() && hasImage() && hasPalettes() && hasBrand();
}

void ColorPickerViewModel::panBy(double dx, double dy) {
    _pan += QPointF(dx, dy);
    emit transformChanged();
    _onTransformChanged();
}

void ColorPickerViewModel::zoomAt(double factor, const QPointF& focus) {
    if (!(factor > 0)) return;
    const double zoom = std::clamp(_zoom * factor, kMinZoom, kMaxZoom);
    // The scene point under the focus stays under it.
    const QPointF scene = viewToScene(focus);
    _zoom = zoom;
    _pan = focus - scene * _zoom;
    emit transformChanged();
    _onTransformChanged();
    _onInteractionUpdate();
}

void ColorPickerViewModel::resetTransform() {
    _zoom = 1.0;
    _pan = QPointF();
    emit transformChanged();
    _onTransformChanged();
}

void ColorPickerViewModel::_onTransformChanged() {
    if (!_pickedScenePosition) return;
    _pickedLocalPosition = sceneToView(*_pickedScenePosition);
    emit pickChanged();
    emit markerOpacityChanged();
}

void ColorPickerViewModel::_onPanelPositionChanged() {
    if (_pickedLocalPosition) emit markerOpacityChanged();
}

// ---------------------------------------------------------------- gestures

std::optional<QPoint> ColorPickerViewModel::_localToImagePixel(const QPointF& point) const {
    if (!_imageRect || _image.isNull()) return std::nullopt;
    const QPointF scene = viewToScene(point);
    const QRectF& rect = *_imageRect;
    if (!(scene.x() >= rect.left() && scene.x() < rect.right() && scene.y() >= rect.top() && scene.y() < rect.bottom())) {
        return std::nullopt;
    }
    // The pixel under the pointer: rounding to the nearest index would sample
    // the right-hand neighbour from the right half of every pixel.
    const double px = std::floor((scene.x() - rect.left()) / rect.width() * _image.width());
    const double py = std::floor((scene.y() - rect.top()) / rect.height() * _image.height());
    return QPoint(std::clamp(static_cast<int>(px), 0, _image.width() - 1),
                  std::clamp(static_cast<int>(py), 0, _image.height() - 1));
}

QVariant ColorPickerViewModel::localToImagePixel(const QPointF& point) const {
    const auto pixel = _localToImagePixel(point);
    return pixel ? QVariant(*pixel) : QVariant();
}

std::optional<QColor> ColorPickerViewModel::_extractColorAt(const QPointF& point) const {
    const auto pixel = _localToImagePixel(point);
    if (!pixel) return std::nullopt;
    // The filters that change the sampled pixels come with the filter panel;
    // until then nothing is filtered.
    constexpr bool kUseFilteredData = false;
    const auto sampled = _imageLoader.getAveragedColor(pixel->x(), pixel->y(), _samplingRadius, kUseFilteredData,
                                                       _paintRangeEnabled, _posterizationEnabled);
    if (!sampled) return std::nullopt;
    return QColor(sampled->r, sampled->g, sampled->b);
}

void ColorPickerViewModel::setPick(const QColor& color, const QPointF& localPosition, bool newAiRequest) {
    _pickedColor = color;
    _pickedLocalPosition = localPosition;
    _pickedScenePosition = viewToScene(localPosition);
    _errorMessage.reset();
    _isCalculating = true;
    if (newAiRequest) ++_aiRequestId;  // an AI answer for the previous pick is ignored
    emit pickChanged();
    emit recipeChanged();
    emit markerOpacityChanged();
}

void ColorPickerViewModel::_onTapUp(const QPointF& position) {
    _panEndDebounceTimer.stop();
    const auto color = _extractColorAt(position);
    if (!color) return;
    setPick(*color, position, true);
    _calculateRecipe(*color);
}

void ColorPickerViewModel::_onLongPressStart(const QPointF& position) {
    _isLongPressing = true;
    _magnifierPosition = position;
    emit pickChanged();
}

void ColorPickerViewModel::_onLongPressMoveUpdate(const QPointF& position) {
    _magnifierPosition = position;
    emit pickChanged();
}

void ColorPickerViewModel::_onLongPressEnd(const QPointF& position) {
    const auto color = _extractColorAt(position);
    _isLongPressing = false;
    _magnifierPosition.reset();
    if (!color) {
        emit pickChanged();
        return;
    }
    setPick(*color, position, true);
    _calculateRecipe(*color);
}

bool ColorPickerViewModel::_shouldShowMagnifier() const { return _isLongPressing && _zoom < kMagnifierMaxZoom; }

void ColorPickerViewModel::_onInteractionStart() {
    _panEndDebounceTimer.stop();
    _maxZoomHapticFired = false;
    _minZoomHapticFired = false;
}

void ColorPickerViewModel::_onInteractionUpdate() {
    if (_zoom >= kMaxZoomHapticAt && !_maxZoomHapticFired) {
        _maxZoomHapticFired = true;
        emit lightHapticRequested();
    } else if (_zoom <= kMinZoomHapticAt && !_minZoomHapticFired) {
        _minZoomHapticFired = true;
        emit lightHapticRequested();
    }
}

void ColorPickerViewModel::_onInteractionEnd() {
    if (_zoom < kMinZoom) return;
    _panEndDebounceTimer.start();
}

// Before the first pick of a picture, the end of a pan or zoom picks the
// colour at the centre of the view.
void ColorPickerViewModel::_onPanEndDebounceComplete() {
    if (_pickedScenePosition || !_viewerSize) return;
    const QPointF centre(_viewerSize->width() / 2, _viewerSize->height() / 2);
    const auto color = _extractColorAt(centre);
    if (!color) return;
    if (_pickedColor && sameByteColor(*_pickedColor, *color)) return;
    setPick(*color, centre, false);
    _calculateRecipe(*color);
}

double ColorPickerViewModel::_calculateMarkerOpacity() const {
    if (!_pickedLocalPosition || !recipeSheetShown()) return 1.0;
    const double height = _layoutSize.height();
    const double top = _topInset;
    const double size = _sheetController->size();
    const double markerY = _pickedLocalPosition->y() + top;
    const double sheetTop = (height - top) * (1 - size) + top;
    if (markerY > sheetTop - kMarkerFadeDistance) {
        return std::clamp((sheetTop - markerY) / kMarkerFadeDistance, 0.0, 1.0);
    }
    return 1.0;
}

// ---------------------------------------------------------------- recipes

const pm::PreparedMixes& ColorPickerViewModel::preparedFor(const std::vector<pm::PaintColor>& paints) {
    // Prepared in the generation's worker for the palette's paints; worked out
    // again here only when the palette changed while its mixes are generated.
    if (!_prepared || _prepared->paints() != paints || &_prepared->mixes() != _mixes.get()) {
        _prepared = std::make_shared<const pm::PreparedMixes>(_mixes, paints);
    }
    return *_prepared;
}

void ColorPickerViewModel::_calculateRecipe(const QColor& color, bool fromColorPick) {
    if (!_selectedPalette || !_mixes || _mixes->empty()) {
        _isCalculating = false;
        emit recipeChanged();
        return;
    }
    const quint64 runId = ++_recipeRequestId;
    if (recipeSheetShown()) {
        _sheetController->animateTo(kSheetSizeOnCalculation, kSheetAnimationMs, SheetController::Curve::Linear);
    }
    if (fromColorPick) {
        _recipePanelOpen = true;
        _settingsPanelOpen = false;
        _filtersPanelOpen = false;
        emit panelsChanged();
    }
    try {
        const pm::LabColor target = pm::pickedColorTarget(pm::RgbColor{color.red(), color.green(), color.blue()});
        const std::vector<pm::PaintColor> paints = _getSelectedPaints();
        const pm::PreparedMixes& prepared = preparedFor(paints);
        const std::vector<pm::ColorMatch> firstPass =
            pm::firstPass(target, prepared, _fleshFocusEnabled, _landscapeFocusEnabled);
        pm::RefineParams params{pm::refinementCandidates(firstPass), target, paints, _fleshFocusEnabled,
                                _landscapeFocusEnabled};
        runInBackground<std::vector<pm::ColorMatch>>(
            [observer = deps_.backgroundWorkObserver, params = std::move(params)] {
                if (observer) observer("refine");
                return pm::_refineAndSelect(params);
            },
            [this, runId](std::optional<std::vector<pm::ColorMatch>> refined, std::exception_ptr error) {
                if (recipeRunIsStale(runId)) return;
                if (!refined) {
                    failRecipe(runId, errorText(error));
                    return;
                }
                std::size_t best = 0;
                for (std::size_t k = 1; k < refined->size(); ++k) {
                    if ((*refined)[k].score < (*refined)[best].score) best = k;
                }
                const std::vector<pm::PaintColor> shownPaints = _getSelectedPaints();
                _matchCards = presentMatches(*refined, shownPaints);
                appLog(QStringLiteral("ColorPickerScreen: %1 recipes for %2").arg(refined->size()).arg(_pickedColor ? _pickedColor->name(QColor::HexRgb).toUpper() : QString()));
                _matches = std::move(*refined);
                _selectedMatchIndex = static_cast<int>(best);
                _isCalculating = false;
                emit recipeChanged();
            });
    } catch (const std::exception& error) {
        failRecipe(runId, QString::fromUtf8(error.what()));
    }
}

void ColorPickerViewModel::failRecipe(quint64 runId, const QString& error) {
    appLog(QStringLiteral("Recipe calculation error: ") + error);
    if (recipeRunIsStale(runId)) return;
    _isCalculating = false;
    _errorMessage = error;
    emit recipeChanged();
}

QVariant ColorPickerViewModel::matches() const { return _matches ? _matchCards : QVariant(); }

void ColorPickerViewModel::_onMatchIndexChanged(int index) {
    if (!_matches || index < 0 || index >= static_cast<int>(_matches->size()) || index == _selectedMatchIndex) return;
    _selectedMatchIndex = index;
    emit recipeChanged();
}

std::vector<std::string> ColorPickerViewModel::_getPresetPaintCodes(const std::string& presetId) {
    for (const auto& preset : pm::palettePresets()) {
        if (preset.id == presetId) return preset.codes;
    }
    return {};
}

std::vector<std::string> ColorPickerViewModel::_getCurrentPaintCodes(const std::string& paletteId) const {
    if (paletteId.starts_with(kCustomPaletteIdPrefix)) {
        for (const auto& data : _customPaletteData) {
            if (data.id == paletteId) return data.paintCodes;
        }
        return {};
    }
    return _getPresetPaintCodes(paletteId);
}

std::vector<pm::PaintColor> ColorPickerViewModel::resolvePaints(const std::vector<std::string>& codes) {
    std::vector<pm::PaintColor> paints;
    const pm::PaintList& catalogue = pm::PaintCatalog::loadEmbedded();
    for (const std::string& code : codes) {
        if (const pm::PaintColor* paint = pm::PaintCatalog::findByCode(catalogue, code)) paints.push_back(*paint);
    }
    return paints;
}

std::vector<pm::PaintColor> ColorPickerViewModel::_getSelectedPaints() const {
    if (!_selectedPalette) return {};
    return resolvePaints(_getCurrentPaintCodes(_selectedPalette->id));
}

QString ColorPickerViewModel::paletteName() const {
    return _selectedPalette ? QString::fromStdString(_selectedPalette->name) : QString();
}

QString ColorPickerViewModel::selectedPaletteId() const {
    return _selectedPalette ? QString::fromStdString(_selectedPalette->id) : QString();
}

// ---------------------------------------------------------------- generation

void ColorPickerViewModel::_triggerGeneration(const QString& paletteId) {
    if (_appPaused) {
        _pendingGenerationPaletteId = paletteId;
        return;
    }
    if (!_generationCache || !_generationService) return;
    const std::vector<std::string> codes = _getCurrentPaintCodes(paletteId.toStdString());
    if (codes.empty()) return;
    int steps = prefs::kGenerationStepsDefault;
    try {
        steps = storage().loadGenerationSteps();
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot read the generation steps: ") +
               QString::fromUtf8(error.what()));
    }
    std::string signature = pm::GeneratedPaletteData::createSignature(
        codes, {.includeTertiary = _includeTertiary, .includeQuaternary = _includeQuaternary, .steps = steps});
    const quint64 runId = ++_generationRequestId;
    _lastGenerationPaletteId = paletteId;

    // The cache file is read off the interface thread; it may be megabytes.
    std::vector<pm::PaintColor> paints = resolvePaints(codes);
    runInBackground<GenerationAnswer>(
        [observer = deps_.backgroundWorkObserver, cache = *_generationCache, id = paletteId.toStdString(), signature,
         paints] {
            if (observer) observer("cache");
            auto cached = cache.load(id);
            if (!cached || cached->signature != signature) return GenerationAnswer{};
            return GenerationAnswer::of(std::move(cached->mixes), paints);
        },
        [this, runId, paletteId, signature, paints, steps](std::optional<GenerationAnswer> hit,
                                                           std::exception_ptr) mutable {
            if (runId != _generationRequestId) return;
            if (hit && hit->mixes) {
                setMixes(std::move(hit->mixes), std::move(hit->prepared));
                markInitialGenerationDone();
                return;
            }
            setGenerationOverlay(true, false, QString());
            if (_initialGenerationDone) {
                continueGeneration(runId, paletteId, std::move(signature), std::move(paints), steps);
                return;
            }
            QTimer::singleShot(deps_.timings.firstGenerationWaitMs, this,
                               [this, runId, paletteId, signature, paints, steps]() mutable {
                                   continueGeneration(runId, paletteId, std::move(signature), std::move(paints), steps);
                               });
        });
}

void ColorPickerViewModel::continueGeneration(quint64 runId, QString paletteId, std::string signature,
                                              std::vector<pm::PaintColor> paints, int steps) {
    if (runId != _generationRequestId) return;
    if (paints.empty()) {
        setGenerationOverlay(false, false, QString());
        markInitialGenerationDone();
        return;
    }
    runGeneration(runId, std::move(paletteId), std::move(signature), std::move(paints), steps);
}

void ColorPickerViewModel::runGeneration(quint64 runId, QString paletteId, std::string signature,
                                         std::vector<pm::PaintColor> paints, int steps) {
    const pm::GenerationOptions options{
        .includeTertiary = _includeTertiary, .includeQuaternary = _includeQuaternary, .steps = steps};
    runInBackground<GenerationAnswer>(
        [observer = deps_.backgroundWorkObserver, service = _generationService, cache = *_generationCache, id = paletteId.toStdString(),
         signature = std::move(signature), paints = std::move(paints), options] {
            if (observer) observer("generate");
            auto result = service->generate(options, paints);
            if (!result) return GenerationAnswer{};
            try {
                cache.save(id, pm::GeneratedPaletteData{signature, std::chrono::system_clock::now(), result->mixes});
            } catch (const std::exception& error) {
                // The mixes are good; only the next start will have to generate them again.
                appLog(QStringLiteral("GenerationCache: cannot save the palette: ") + QString::fromUtf8(error.what()));
            }
            return GenerationAnswer::of(std::move(result->mixes), paints);
        },
        [this, runId, paletteId](std::optional<GenerationAnswer> answer, std::exception_ptr error) {
            if (runId != _generationRequestId) {
                markInitialGenerationDone();
                return;
            }
            if (!answer) {
                const QString text = errorText(error);
                appLog(QStringLiteral("Failed to generate palette: ") + text);
                setGenerationOverlay(true, true, QStringLiteral("Failed to generate palette: ") + text);
                markInitialGenerationDone();
                return;
            }
            if (answer->mixes) setMixes(std::move(answer->mixes), std::move(answer->prepared));
            setGenerationOverlay(false, false, QString());
            markInitialGenerationDone();
        });
}

void ColorPickerViewModel::retryGeneration() {
    if (_lastGenerationPaletteId.isEmpty()) return;
    setGenerationOverlay(false, false, QString());
    _triggerGeneration(_lastGenerationPaletteId);
}

void ColorPickerViewModel::hideGenerationOverlay() { setGenerationOverlay(false, false, QString()); }

void ColorPickerViewModel::setMixes(std::shared_ptr<const std::vector<pm::MixedColor>> mixes,
                                    std::shared_ptr<const pm::PreparedMixes> prepared) {
    _mixes = std::move(mixes);
    _prepared = std::move(prepared);
    appLog(QStringLiteral("ColorPickerScreen: %1 mixes ready").arg(_mixes ? _mixes->size() : 0));
    emit paletteChanged();
}

void ColorPickerViewModel::setGenerationOverlay(bool visible, bool failed, const QString& message) {
    _generationOverlayVisible = visible;
    _generationFailed = failed;
    _generationErrorMessage = message;
    emit generationChanged();
}

void ColorPickerViewModel::markInitialGenerationDone() {
    if (_initialGenerationDone) return;
    _initialGenerationDone = true;
    emit generationChanged();
}

// ---------------------------------------------------------------- settings

void ColorPickerViewModel::_onSamplingRadiusChanged(int radius) {
    _samplingRadius = radius;
    emit settingsChanged();
    try {
        storage().saveSamplingRadius(radius);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save the sampling radius: ") + QString::fromUtf8(error.what()));
    }
    if (!_pickedColor || !_pickedLocalPosition) return;
    const auto color = _extractColorAt(*_pickedLocalPosition);
    if (!color) return;
    _pickedColor = *color;
    _isCalculating = true;
    emit pickChanged();
    emit recipeChanged();
    _calculateRecipe(*color);
}

// The two focus modes are never on together, in the view nor in the store;
// the current pick is recalculated with the new ranking.
void ColorPickerViewModel::_setFocus(bool& changed, bool& other, bool on,
                                     void (PaletteStorage::*saveChanged)(bool),
                                     void (PaletteStorage::*saveOther)(bool)) {
    changed = on;
    try {
        if (on && other) {
            other = false;
            (storage().*saveOther)(false);
        }
        (storage().*saveChanged)(on);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save the focus: ") + QString::fromUtf8(error.what()));
    }
    emit settingsChanged();
    if (!_pickedColor) return;
    _isCalculating = true;
    emit recipeChanged();
    _calculateRecipe(*_pickedColor);
}

void ColorPickerViewModel::_onFleshFocusEnabledChanged(bool on) {
    _setFocus(_fleshFocusEnabled, _landscapeFocusEnabled, on, &PaletteStorage::saveFleshFocusEnabled,
              &PaletteStorage::saveLandscapeFocusEnabled);
}

void ColorPickerViewModel::_onLandscapeFocusEnabledChanged(bool on) {
    _setFocus(_landscapeFocusEnabled, _fleshFocusEnabled, on, &PaletteStorage::saveLandscapeFocusEnabled,
              &PaletteStorage::saveFleshFocusEnabled);
}

void ColorPickerViewModel::_onIncludeTertiaryChanged(bool on) {
    _includeTertiary = on;
    emit settingsChanged();
    if (_selectedPalette) _triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

void ColorPickerViewModel::_onIncludeQuaternaryChanged(bool on) {
    _includeQuaternary = on;
    emit settingsChanged();
    if (_selectedPalette) _triggerGeneration(QString::fromStdString(_selectedPalette->id));
}

void ColorPickerViewModel::_onQualityDisplayModeChanged(const QString& mode) {
    _qualityDisplayMode = qualityDisplayModeFromName(mode);
    emit settingsChanged();
    try {
        storage().saveQualityDisplayMode(_qualityDisplayMode);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save the quality display: ") + QString::fromUtf8(error.what()));
    }
}

void ColorPickerViewModel::_onShowAiButtonsChanged(bool on) {
    _showAiButtons = on;
    emit settingsChanged();
    try {
        if (deps_.preferences) deps_.preferences->setBool(prefs::kShowAiButtons, on);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot save the AI buttons: ") + QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------- panels

// Opening one side panel closes the other two; at most one is open.
void ColorPickerViewModel::openPanel(bool& panel) {
    const bool open = !panel;
    _recipePanelOpen = false;
    _settingsPanelOpen = false;
    _filtersPanelOpen = false;
    panel = open;
    emit panelsChanged();
}

void ColorPickerViewModel::_toggleRecipePanel() { openPanel(_recipePanelOpen); }

void ColorPickerViewModel::_showSettingsBottomSheet() {
    if (!_selectedPalette || !_brand) return;
    // The portrait settings sheet arrives with the settings panel itself.
    if (!portrait()) openPanel(_settingsPanelOpen);
}

void ColorPickerViewModel::_showFiltersModal() {
    if (!portrait()) openPanel(_filtersPanelOpen);
}

QStringList ColorPickerViewModel::_buildOrderedSidePanels() const {
    if (portrait()) return {};
    struct Panel {
        QString name;
        bool available;
        bool open;
    };
    const Panel panels[] = {
        {QStringLiteral("recipe"), recipeSidePanelAvailable(), _recipePanelOpen},
        {QStringLiteral("settings"), _selectedPalette.has_value() && hasBrand(), _settingsPanelOpen},
        {QStringLiteral("filters"), hasImage(), _filtersPanelOpen},
    };
    QStringList ordered;
    for (const bool open : {false, true}) {
        for (const Panel& panel : panels) {
            if (panel.available && panel.open == open) ordered.append(panel.name);
        }
    }
    return ordered;
}

void ColorPickerViewModel::observePointerDowns(QObject* window) {
    if (window) window->installEventFilter(this);
}

bool ColorPickerViewModel::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        _resetInactivityTimer();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void ColorPickerViewModel::closeRecipePanel() {
    if (!_recipePanelOpen) return;
    _recipePanelOpen = false;
    emit panelsChanged();
}

}  // namespace hueloom::app
