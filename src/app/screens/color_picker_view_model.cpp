#include "screens/color_picker_view_model.h"

#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <exception>

#include "image_reader.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_pick.h"
#include "platform/file_dialog_service.h"
#include "platform/open_file_requests.h"
#include "platform/url_launcher.h"
#include "services/app_log.h"
#include "screens/settings_binding.h"
#include "services/app_services.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/update_service.h"

namespace hueloom::app {

namespace pm = palette_mixer;

namespace {

const QString kGenerationCacheFolder = QStringLiteral("generation_cache");

bool sameByteColor(const QColor& a, const QColor& b) {
    return a.red() == b.red() && a.green() == b.green() && a.blue() == b.blue();
}

QImage imageOf(const imaging::PixelBuffer& pixels) {
    if (pixels.width <= 0 || pixels.height <= 0) return {};
    return QImage(pixels.bytes.data(), pixels.width, pixels.height, pixels.width * imaging::kBytesPerPixel,
                  QImage::Format_RGBA8888)
        .copy();
}

}  // namespace

struct ColorPickerViewModel::DecodedImage {
    imaging::PixelBuffer pixels;
    QImage image;
};

ColorPickerViewModel::ColorPickerViewModel(QObject* parent)
    : QObject(parent),
      _sheetController(new SheetController(this)),
      _viewport(new ImageViewport(this)),
      _recipes(new RecipeListModel(this)),
      _tuned(new FineTunedRecipe(this)),
      _gamutWheel(new GamutWheelSession(this)),
      _palette(new PaletteSession(this)),
      _settings(new ScreenSettings(this)),
      _panels(new PanelPresenter(this)),
      _filters(new FilterSession(_viewport, _settings, this)),
      _settingsContent(new SettingsContent(this)),
      _paletteCommands(new PaletteCommands(_palette, _viewport, _panels, this)),
      _aiRecipe(new AiRecipeSession(this)),
      _mentorCommands(new MentorCommands(_recipes, _palette, _settings, _panels, this)) {
    _panEndDebounceTimer.setSingleShot(true);
    connect(&_panEndDebounceTimer, &QTimer::timeout, this, &ColorPickerViewModel::_onPanEndDebounceComplete);

    // What the panels need to exist, and whether the sheet covers the marker.
    connect(_viewport, &ImageViewport::imageChanged, this, &ColorPickerViewModel::_updatePanelContent);
    connect(_palette, &PaletteSession::paletteChanged, this, &ColorPickerViewModel::_updatePanelContent);
    connect(_panels, &PanelPresenter::layoutChanged, this, &ColorPickerViewModel::_updateCoveringSheet);
    connect(_sheetController, &SheetController::sizeChanged, this, &ColorPickerViewModel::_updateCoveringSheet);

    // A new sampling radius samples the pick again; a focus switch ranks it again.
    connect(_settings, &ScreenSettings::samplingRadiusEdited, this, [this] { _resamplePick(); });
    connect(_settings, &ScreenSettings::focusEdited, this, &ColorPickerViewModel::_recalculatePick);
    // Posterization and paint range switched: the pick is sampled from the new pixels.
    // Unlike a new radius, this leaves the panels as they are (the filters panel stays open).
    connect(_filters, &FilterSession::pickResampleRequested, this, [this] { _resamplePick(false); });
    _filters->setBrandCheck([this] { return _palette->hasBrand(); });
    // The palette views measure the picture against the selected palette's mixes.
    _filters->setMixesSource([this] { return _palette->hasSelectedPalette() ? _palette->preparedMixes() : nullptr; });
    connect(_palette, &PaletteSession::mixesChanged, _filters, &FilterSession::paletteMixesChanged);
    // Another palette, or its mixes arriving: the pick is worked out again.
    connect(_palette, &PaletteSession::selectionEdited, this, &ColorPickerViewModel::_recalculatePick);
    connect(_palette, &PaletteSession::mixesChanged, this, &ColorPickerViewModel::_recalculatePick);
    connect(_paletteCommands, &PaletteCommands::noticeRequested, this, &ColorPickerViewModel::noticeRequested);
    // "Add a paint" on the fine-tuned card opens the builder with the paint selected.
    connect(_tuned, &FineTunedRecipe::addPaintRequested, _paletteCommands, &PaletteCommands::openPaletteBuilderWith);
    connect(_mentorCommands, &MentorCommands::noticeRequested, this, &ColorPickerViewModel::noticeRequested);
    connect(_settings, &ScreenSettings::changed, this, [this] {
        _viewport->setDisplayedViews(_settings->posterizationEnabled(), _settings->paintRangeEnabled());
    });
    bindSettingsContent(*_settingsContent, *_settings, *_palette);
    connect(_settingsContent->about(), &AboutSection::updateFound, this, &ColorPickerViewModel::updateNoticeRequested);
    connect(_settingsContent->about(), &AboutSection::noticeRequested, this, &ColorPickerViewModel::noticeRequested);
    connect(_aiRecipe, &AiRecipeSession::noticeRequested, this, &ColorPickerViewModel::noticeRequested);
    connect(_aiRecipe, &AiRecipeSession::signInRequested, this, &ColorPickerViewModel::signInRequested);
    connect(_aiRecipe, &AiRecipeSession::recipeArrived, this, [this] {
        if (_panels->recipeSheetShown()) {
            _sheetController->animateTo(kSheetSizeForAiRecipe, kAiSheetAnimationMs, SheetController::Curve::EaseOut);
        }
    });
}

// Timers stop and pending answers are dropped with the parts' watchers.
ColorPickerViewModel::~ColorPickerViewModel() = default;

void ColorPickerViewModel::setServices(AppServices* services) {
    if (_services == services) return;
    _services = services;
    if (services) {
        ColorPickerDependencies deps;
        deps.preferences = services->preferences();
        deps.updates = services->updates();
        deps.fileDialog = services->fileDialog();
        deps.urlLauncher = services->urlLauncher();
        deps.auth = services->auth();
        deps.signIn = services->signInClient();
        deps.versionInfo = services->versionInfo();
        deps.ai = services->aiService();
        deps.mentor = services->mentor();
        deps.openFiles = services->openFiles();
        setDependencies(std::move(deps));
    }
    emit servicesChanged();
}

void ColorPickerViewModel::setDependencies(ColorPickerDependencies dependencies) {
    _deps = std::move(dependencies);
    _storage = _deps.preferences ? std::make_unique<PaletteStorage>(*_deps.preferences) : nullptr;
    _panEndDebounceTimer.setInterval(_deps.timings.panEndDebounceMs);
    _panels->setTimings(_deps.timings.panels);
    _settings->setStore(_deps.preferences);
    _settingsContent->account()->setServices(_deps.auth, _deps.signIn);
    _settingsContent->about()->setServices(_deps.updates, _deps.versionInfo, _deps.urlLauncher);
    _aiRecipe->setServices(_deps.ai, _deps.auth);
    _viewport->setBackgroundWorkObserver(_deps.backgroundWorkObserver);
    _filters->setBackgroundWorkObserver(_deps.backgroundWorkObserver);
    _filters->setLevelDebounceMs(_deps.timings.posterizationLevelDebounceMs);
    _paletteCommands->setBackgroundWorkObserver(_deps.backgroundWorkObserver);
    _mentorCommands->setServices({_deps.mentor, _deps.auth, _deps.fileDialog});
    if (_deps.fileDialog) {
        // The one dialog also picks a painting for a critique; then its answer is the mentor's.
        connect(_deps.fileDialog, &FileDialogService::imageChosen, this, [this](const QString& path) {
            if (_mentorCommands->awaitingPainting()) {
                _mentorCommands->paintingChosen(path);
                return;
            }
            _loadImageFile(path, ImageSource::dialog);
        });
        connect(_deps.fileDialog, &FileDialogService::cancelled, this, [this] {
            if (_mentorCommands->awaitingPainting()) {
                _mentorCommands->paintingPickCancelled();
                return;
            }
            _setLoadingImage(false);
        });
    }
    if (_deps.openFiles) {
        connect(_deps.openFiles, &OpenFileRequests::requested, this, [this] {
            if (_initialized) _openRequestedFile();
        });
    }
}

// ---------------------------------------------------------------- life cycle

void ColorPickerViewModel::initState() {
    if (_initialized) return;
    _initialized = true;
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ColorPickerViewModel::didChangeAppLifecycleState);

    QString cacheDir = _deps.cacheDirectory;
    if (cacheDir.isEmpty()) {
        cacheDir = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
                       .filePath(kGenerationCacheFolder);
    }
    _palette->setDependencies({_storage.get(), cacheDir, _deps.weightsLoader, _deps.backgroundWorkObserver,
                               _deps.timings.firstGenerationWaitMs});

    // The settings are read before the last image is restored (the store
    // answers at once), so a restored image always gets the derived views
    // its switches ask for.
    _settings->load();
    _retrieveLostImage();
    _palette->load();
    _mentorCommands->loadNotes(_deps.preferences, _deps.timings.noteUndoMs);
    // A photo asked for on the command line is shown instead of the last one.
    if (!_openRequestedFile()) _restoreLastImage();
    _settingsContent->about()->announcePendingFinding();
    _panels->resetInactivityTimer();
}

void ColorPickerViewModel::didChangeAppLifecycleState(Qt::ApplicationState state) {
    // Hidden and suspended are the desktop's "in the background"; a window that
    // merely lost the focus is still on screen and keeps working.
    if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended) {
        _palette->setAppPaused(true);
    } else if (state == Qt::ApplicationActive) {
        _palette->setAppPaused(false);
    }
}

void ColorPickerViewModel::_restoreLastImage() {
    if (!_deps.preferences) return;
    std::optional<QString> path;
    try {
        path = _deps.preferences->getString(prefs::kLastImagePath);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot read the last image: ") + QString::fromUtf8(error.what()));
    }
    if (!path || path->isEmpty()) return;
    _loadImageFile(*path, ImageSource::restore);
}

// A file dialog on the desktop cannot lose its answer while the application
// is stopped, so there is never a lost pick to restore.
void ColorPickerViewModel::_retrieveLostImage() {
    if (_deps.fileDialog && !_deps.fileDialog->retrieveLostPick().isEmpty()) {
        _loadImageFile(_deps.fileDialog->retrieveLostPick(), ImageSource::restore);
    }
}

void ColorPickerViewModel::openUpdateDownload() { _settingsContent->about()->openDownload(); }

// ---------------------------------------------------------------- opening a picture

void ColorPickerViewModel::openImage(QQuickItem* dialogParent) {
    if (_isLoadingImage) return;
    if (!_deps.fileDialog) {
        _notice(tr("The file dialog is not available."), kProblemNoticeMs);
        return;
    }
    if (!_deps.fileDialog->pickImage(dialogParent)) {
        _notice(tr("The file dialog could not be opened."), kProblemNoticeMs);
        return;
    }
    _setLoadingImage(true);
}

void ColorPickerViewModel::loadDroppedImage(const QUrl& file) {
    if (_isLoadingImage) return;
    if (!file.isLocalFile()) {
        _notice(tr("Only image files from this computer can be opened."), kProblemNoticeMs);
        return;
    }
    _loadImageFile(file.toLocalFile(), ImageSource::drop);
}

// One picture is shown at a time: the first of the files asked for. A request
// while a picture is being decoded waits for it.
bool ColorPickerViewModel::_openRequestedFile() {
    if (!_deps.openFiles || !_deps.openFiles->hasPending() || _isLoadingImage) return false;
    const QStringList files = _deps.openFiles->take();
    if (files.size() > 1) appLog(QStringLiteral("ColorPickerScreen: %1 files asked for, showing the first").arg(files.size()));
    _loadImageFile(files.first(), ImageSource::request);
    return true;
}

void ColorPickerViewModel::_setLoadingImage(bool loading) {
    if (_isLoadingImage == loading) return;
    _isLoadingImage = loading;
    emit loadingChanged();
    // A photo handed over meanwhile is opened once this one is in.
    if (!loading && _initialized) QMetaObject::invokeMethod(this, [this] { _openRequestedFile(); }, Qt::QueuedConnection);
}

void ColorPickerViewModel::_loadImageFile(const QString& path, ImageSource source) {
    _setLoadingImage(true);
    runInBackground(
        this,
        [observer = _deps.backgroundWorkObserver, file = path.toStdString()] {
            if (observer) observer("decode");
            DecodedImage decoded;
            decoded.pixels = imageio::loadAndDownsampleImage(file);
            decoded.image = imageOf(decoded.pixels);
            return decoded;
        },
        [this, path, source](std::optional<DecodedImage> decoded, std::exception_ptr error) {
            _setLoadingImage(false);
            if (decoded) {
                _applyDecodedImage(std::move(*decoded), path, source);
                return;
            }
            const QString reason = backgroundErrorText(error);
            appLog(QStringLiteral("ImageLoader: cannot open ") + path + QStringLiteral(": ") + reason);
            if (source == ImageSource::restore) {
                // A deleted or moved file is not tried again at the next start.
                try {
                    if (_deps.preferences) _deps.preferences->remove(prefs::kLastImagePath);
                } catch (const std::exception& e) {
                    appLog(QStringLiteral("ColorPickerScreen: cannot forget the last image: ") +
                           QString::fromUtf8(e.what()));
                }
                return;
            }
            // The previous picture stays; the painter learns why nothing changed.
            _notice(tr("Could not open the image: %1").arg(reason), kProblemNoticeMs);
        });
}

void ColorPickerViewModel::_applyDecodedImage(DecodedImage decoded, const QString& path, ImageSource source) {
    appLog(QStringLiteral("ColorPickerScreen: opened a %1 x %2 picture").arg(decoded.pixels.width).arg(decoded.pixels.height));
    ++_recipeRequestId;  // a calculation for the previous picture no longer counts
    _aiRecipe->invalidate();
    _viewport->showPicture(std::move(decoded.pixels), std::move(decoded.image));
    _filters->reset();
    _recipes->clear();
    _tuned->clear();
    _gamutWheel->clearSource();
    _viewport->buildDerivedViews(_settings->paintRangeEnabled() && _palette->hasBrand(),
                                 _settings->posterizationEnabled(), _settings->posterizationLevel());
    if (source == ImageSource::restore) return;
    _viewport->fitToWindow();
    if (_panels->recipeSheetShown()) {
        _sheetController->animateTo(kSheetSizeAfterNewImage, kSheetAnimationMs, SheetController::Curve::EaseOut);
    }
    try {
        if (_deps.preferences) _deps.preferences->setString(prefs::kLastImagePath, path);
    } catch (const std::exception& error) {
        appLog(QStringLiteral("ColorPickerScreen: cannot remember the last image: ") + QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------- gestures

void ColorPickerViewModel::tapAt(const QPointF& position) {
    _panEndDebounceTimer.stop();
    const auto color = _viewport->sampleAt(position, _settings->samplingRadius());
    if (!color) return;
    _pickAt(position, *color);
}

void ColorPickerViewModel::longPressStart(const QPointF& position) { _viewport->startLongPress(position); }

void ColorPickerViewModel::longPressMove(const QPointF& position) { _viewport->moveLongPress(position); }

// Releasing outside the picture ends the long press without a pick.
void ColorPickerViewModel::longPressEnd(const QPointF& position) {
    const auto color = _viewport->sampleAt(position, _settings->samplingRadius());
    _viewport->endLongPress();
    if (color) _pickAt(position, *color);
}

void ColorPickerViewModel::interactionStart() {
    _panEndDebounceTimer.stop();
    _viewport->beginInteraction();
}

void ColorPickerViewModel::interactionEnd() {
    if (_viewport->zoom() < ImageViewport::kMinZoom) return;
    _panEndDebounceTimer.start();
}

// Before the first pick of a picture, the end of a pan or zoom picks the
// colour at the centre of the view.
void ColorPickerViewModel::_onPanEndDebounceComplete() {
    if (_viewport->hasPick() || !_viewport->viewerSize()) return;
    const QPointF centre(_viewport->viewerSize()->width() / 2, _viewport->viewerSize()->height() / 2);
    const auto color = _viewport->sampleAt(centre, _settings->samplingRadius());
    if (!color) return;
    if (_recipes->target() && sameByteColor(*_recipes->target(), *color)) return;
    _pickAt(centre, *color, false);
}

void ColorPickerViewModel::_pickAt(const QPointF& position, const QColor& color, bool byPainter) {
    if (byPainter) _aiRecipe->invalidate();
    _viewport->setPick(position);
    _recipes->startCalculation(color);
    _calculateRecipe();
}

void ColorPickerViewModel::_recalculatePick() {
    if (!_recipes->hasTarget()) return;
    _recipes->restartCalculation();
    _calculateRecipe();
}

void ColorPickerViewModel::_resamplePick(bool fromColorPick) {
    if (!_recipes->hasTarget() || !_viewport->hasPick()) return;
    const auto color = _viewport->sampleAt(_viewport->pickedPosition(), _settings->samplingRadius());
    if (!color) return;
    _recipes->startCalculation(*color);
    _calculateRecipe(fromColorPick);
}

// ---------------------------------------------------------------- keyboard

// A zoom by key is a short gesture of its own: before the first pick it
// picks the centre like a pinch would.
void ColorPickerViewModel::zoomIn() {
    interactionStart();
    _viewport->zoomIn();
    interactionEnd();
}

void ColorPickerViewModel::zoomOut() {
    interactionStart();
    _viewport->zoomOut();
    interactionEnd();
}

void ColorPickerViewModel::fitToWindow() { _viewport->fitToWindow(); }

bool ColorPickerViewModel::closeTopmost() {
    if (_gamutWheel->closeWheel()) return true;
    if (_mentorCommands->closeOpenSheet()) return true;
    if (_panels->closeTopSheet()) return true;
    if (_panels->recipeSheetShown()) {
        if (_sheetController->size() <= SheetController::kMinSize) return false;
        _sheetController->animateTo(SheetController::kMinSize, kSheetAnimationMs, SheetController::Curve::EaseOut);
        return true;
    }
    return _panels->closeOpenPanel();
}

// ---------------------------------------------------------------- recipes

// The whole pick (first pass, refinement, the recipe to show) runs in the
// background on the prepared mixes, which are shared and never changed.
void ColorPickerViewModel::_calculateRecipe(bool fromColorPick) {
    const auto prepared = _palette->hasSelectedPalette() ? _palette->preparedMixes() : nullptr;
    if (!prepared || prepared->mixes().empty() || !_recipes->target()) {
        _tuned->clear();
        if (const auto picked = _recipes->target()) {
            // The palette's mixes are on their way: an open wheel waits for them.
            _gamutWheel->setSource(
                pm::labToOkLab(pm::pickedColorTarget(pm::RgbColor{picked->red(), picked->green(), picked->blue()})),
                nullptr);
        } else {
            _gamutWheel->clearSource();
        }
        _recipes->stopCalculation();
        return;
    }
    const quint64 runId = ++_recipeRequestId;
    _tuned->clear();
    if (_panels->recipeSheetShown()) {
        _sheetController->animateTo(kSheetSizeOnCalculation, kSheetAnimationMs, SheetController::Curve::Linear);
    }
    if (fromColorPick) _panels->openRecipePanel();
    const QColor color = *_recipes->target();
    try {
        const pm::LabColor target = pm::pickedColorTarget(pm::RgbColor{color.red(), color.green(), color.blue()});
        // An open gamut wheel follows the pick and the palette's mixes.
        _gamutWheel->setSource(pm::labToOkLab(target), prepared);
        runInBackground(
            this,
            [observer = _deps.backgroundWorkObserver, prepared, target, flesh = _settings->fleshFocusEnabled(),
             landscape = _settings->landscapeFocusEnabled()] {
                if (observer) observer("pick");
                return pm::pickRecipes(target, *prepared, flesh, landscape);
            },
            [this, runId, color, prepared, target](std::optional<pm::RecipePick> pick, std::exception_ptr error) {
                if (runId != _recipeRequestId) return;
                if (!pick) {
                    _failRecipe(runId, backgroundErrorText(error));
                    return;
                }
                const QString best = pick->matches.empty()
                                         ? QStringLiteral("none")
                                         : QString::fromStdString(pick->matches[pick->selectedIndex].mixedColor.hex);
                appLog(QStringLiteral("ColorPickerScreen: %1 recipes for %2, shown %3")
                           .arg(pick->matches.size())
                           .arg(color.name(QColor::HexRgb).toUpper(), best));
                if (pick->selectedIndex < pick->matches.size()) {
                    QStringList codes;
                    for (const auto& part : pick->matches[pick->selectedIndex].mixedColor.mix)
                        codes.append(QString::fromStdString(part.first));
                    appLog(QStringLiteral("ColorPickerScreen: shown recipe of paints ") + codes.join(QLatin1Char(' ')));
                }
                // The fine-tuned card follows the shown recipe, worked out off this thread.
                if (pick->selectedIndex < pick->matches.size()) {
                    _tuned->start(target, prepared, pick->matches[pick->selectedIndex]);
                }
                _recipes->showResult(std::move(pick->matches), static_cast<int>(pick->selectedIndex),
                                     _palette->selectedPaints());
            });
    } catch (const std::exception& error) {
        _failRecipe(runId, QString::fromUtf8(error.what()));
    }
}

void ColorPickerViewModel::_failRecipe(quint64 runId, const QString& error) {
    appLog(QStringLiteral("Recipe calculation error: ") + error);
    if (runId == _recipeRequestId) _recipes->showError(error);
}

// ---------------------------------------------------------------- AI recipe

void ColorPickerViewModel::requestAiRecipe() {
    AiRecipeSession::Inputs inputs;
    inputs.pickedColor = _recipes->target();
    inputs.hasPalette = _palette->hasSelectedPalette();
    if (inputs.hasPalette) inputs.paints = _palette->selectedPaints();
    const auto& matches = _recipes->matches();
    const int shown = _recipes->selectedIndex();
    if (matches && shown >= 0 && static_cast<std::size_t>(shown) < matches->size()) {
        inputs.mixHex = QString::fromStdString((*matches)[static_cast<std::size_t>(shown)].mixedColor.hex);
    }
    _aiRecipe->request(std::move(inputs));
}

// ---------------------------------------------------------------- wiring

void ColorPickerViewModel::_updatePanelContent() {
    _panels->setContent(_viewport->hasImage(), _palette->hasPalettes(), _palette->hasSelectedPalette(),
                        _palette->hasBrand());
}

// The portrait sheet's top edge in the view: (H − T) × (1 − size) below the top inset.
void ColorPickerViewModel::_updateCoveringSheet() {
    if (!_panels->recipeSheetShown()) {
        _viewport->setCoveringSheetTop(std::nullopt);
        return;
    }
    const double height = _panels->layoutSize().height() - _panels->topInset();
    _viewport->setCoveringSheetTop(height * (1 - _sheetController->size()));
}

}  // namespace hueloom::app
