#pragma once
// The main screen: a thin object that owns the screen's parts and wires them
// together. QML binds to each part directly:
//   viewport  ImageViewport    the picture, its transform, the pick marker, the loupe
//   recipes   RecipeListModel  the recipes of the pick, the shown one, calculating, errors
//   tuned     FineTunedRecipe  the pick's recipe fine-tuned, and the paint to add
//   gamutWheel GamutWheelSession  what the palette reaches at the pick's lightness
//   palette   PaletteSession   brand, palettes, the selected one's generated mixes
//   settings  ScreenSettings   the switches kept in the preferences
//   panels    PanelPresenter   window shape, side panels, toolbar fade, swatch overlay
//   filters   FilterSession    image filters, posterization and paint range switches
//   settingsContent SettingsContent  the settings surfaces: copies of the switches,
//                                    the account block, the version and update check
//   paletteCommands PaletteCommands  the palette builder, a palette from the picture, import/export
//   aiRecipe  AiRecipeSession  "Ask Hueloom": the AI advice for the pick and its notices
//   mentorCommands  MentorCommands   the mentor sheet and its conversation, the notes and their sheet
// and this object holds what joins them: opening a picture, the road of a
// pick (a tap is sampled from what is on screen, the recipes are picked in
// the background, a newer pick makes older answers stale), the automatic
// centre pick after the first pan, the keyboard commands and the update notice.
//
// Use from QML:
//   ColorPickerViewModel { id: vm; services: root.services }
//   Component.onCompleted: vm.initState()
// Tests hand in their own dependencies with setDependencies() instead.
#include <QColor>
#include <QObject>
#include <QPointF>
#include <QQuickItem>
#include <QTimer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <memory>

#include "palette_mixer/generation_service.h"
#include "screens/ai_recipe_session.h"
#include "screens/filter_session.h"
#include "screens/image_viewport.h"
#include "screens/mentor_commands.h"
#include "screens/palette_commands.h"
#include "screens/palette_session.h"
#include "screens/panel_presenter.h"
#include "screens/fine_tuned_recipe.h"
#include "screens/gamut_wheel_session.h"
#include "screens/recipe_list_model.h"
#include "screens/screen_settings.h"
#include "screens/settings_content.h"
#include "screens/sheet_controller.h"
#include "services/background_task.h"


namespace hueloom::app {

class AiService;
class AppServices;
class AuthService;
class SignInClient;
class VersionInfo;
class FileDialogService;
class MentorService;
class OpenFileRequests;
class PaletteStorage;
class PreferencesStore;
class UpdateService;
class UrlLauncher;

// The screen's timers; tests shorten them.
struct ColorPickerTimings {
    int panEndDebounceMs = 150;
    int firstGenerationWaitMs = 500;
    int posterizationLevelDebounceMs = FilterSession::kLevelDebounceMs;
    int noteUndoMs = NotesBook::kInlineUndoMs;
    PanelTimings panels;
};

struct ColorPickerDependencies {
    PreferencesStore* preferences = nullptr;  // required
    UpdateService* updates = nullptr;         // optional: no update notice without it
    FileDialogService* fileDialog = nullptr;  // optional: "Load new image" reports it missing
    UrlLauncher* urlLauncher = nullptr;       // optional: the update's download link
    AuthService* auth = nullptr;              // optional: the settings' account block
    SignInClient* signIn = nullptr;           // optional: signing in from the account block
    VersionInfo* versionInfo = nullptr;       // optional: the settings' version row
    AiService* ai = nullptr;                  // optional: "Ask Hueloom" then tells the service is unavailable
    MentorService* mentor = nullptr;          // optional: without it a question ends in an error
    OpenFileRequests* openFiles = nullptr;    // optional: photos from the command line or a later start
    // Where generated palettes are cached; empty: "<per-user app data>/generation_cache".
    QString cacheDirectory;
    // Empty: the shipped network weights.
    palette_mixer::GenerationService::WeightsLoader weightsLoader;
    BackgroundWorkObserver backgroundWorkObserver;
    ColorPickerTimings timings;
};

class ColorPickerViewModel : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/app_services.h")
    QML_ELEMENT
    Q_PROPERTY(hueloom::app::AppServices* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(hueloom::app::SheetController* sheetController READ sheetController CONSTANT)
    Q_PROPERTY(hueloom::app::ImageViewport* viewport READ viewport CONSTANT)
    Q_PROPERTY(hueloom::app::RecipeListModel* recipes READ recipes CONSTANT)
    Q_PROPERTY(hueloom::app::FineTunedRecipe* tuned READ tuned CONSTANT)
    Q_PROPERTY(hueloom::app::GamutWheelSession* gamutWheel READ gamutWheel CONSTANT)
    Q_PROPERTY(hueloom::app::PaletteSession* palette READ palette CONSTANT)
    Q_PROPERTY(hueloom::app::ScreenSettings* settings READ settings CONSTANT)
    Q_PROPERTY(hueloom::app::PanelPresenter* panels READ panels CONSTANT)
    Q_PROPERTY(hueloom::app::FilterSession* filters READ filters CONSTANT)
    Q_PROPERTY(hueloom::app::SettingsContent* settingsContent READ settingsContent CONSTANT)
    Q_PROPERTY(hueloom::app::PaletteCommands* paletteCommands READ paletteCommands CONSTANT)
    Q_PROPERTY(hueloom::app::AiRecipeSession* aiRecipe READ aiRecipe CONSTANT)
    Q_PROPERTY(hueloom::app::MentorCommands* mentorCommands READ mentorCommands CONSTANT)
    Q_PROPERTY(bool isLoadingImage READ isLoadingImage NOTIFY loadingChanged)

public:
    // The recipe sheet's sizes the screen moves it to.
    static constexpr double kSheetSizeOnCalculation = 0.4;
    static constexpr double kSheetSizeAfterNewImage = 0.25;
    static constexpr int kSheetAnimationMs = 300;
    static constexpr int kProblemNoticeMs = 4000;
    // An AI recipe raises the portrait sheet to the full height, so its card is in view.
    static constexpr double kSheetSizeForAiRecipe = 1.0;
    static constexpr int kAiSheetAnimationMs = 400;

    explicit ColorPickerViewModel(QObject* parent = nullptr);
    ~ColorPickerViewModel() override;

    AppServices* services() const { return _services; }
    // Takes the dependencies from the application's services.
    void setServices(AppServices* services);
    void setDependencies(ColorPickerDependencies dependencies);

    SheetController* sheetController() const { return _sheetController; }
    ImageViewport* viewport() const { return _viewport; }
    RecipeListModel* recipes() const { return _recipes; }
    FineTunedRecipe* tuned() const { return _tuned; }
    GamutWheelSession* gamutWheel() const { return _gamutWheel; }
    PaletteSession* palette() const { return _palette; }
    ScreenSettings* settings() const { return _settings; }
    PanelPresenter* panels() const { return _panels; }
    FilterSession* filters() const { return _filters; }
    SettingsContent* settingsContent() const { return _settingsContent; }
    PaletteCommands* paletteCommands() const { return _paletteCommands; }
    AiRecipeSession* aiRecipe() const { return _aiRecipe; }
    MentorCommands* mentorCommands() const { return _mentorCommands; }
    bool isLoadingImage() const { return _isLoadingImage; }

    // Life cycle: settings, palettes, last-image restore, update notice,
    // inactivity fade. Runs once; later calls do nothing.
    Q_INVOKABLE void initState();
    void didChangeAppLifecycleState(Qt::ApplicationState state);

    // Gestures on the image area, in the area's own coordinates.
    Q_INVOKABLE void tapAt(const QPointF& position);
    Q_INVOKABLE void longPressStart(const QPointF& position);
    Q_INVOKABLE void longPressMove(const QPointF& position);
    Q_INVOKABLE void longPressEnd(const QPointF& position);
    // A pan or zoom gesture: its end starts the centre pick's short wait.
    Q_INVOKABLE void interactionStart();
    Q_INVOKABLE void interactionEnd();

    // Keyboard and toolbar commands.
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    Q_INVOKABLE void fitToWindow();
    // Closes what lies on top: the mentor or notes sheet, else the portrait
    // recipe sheet collapses to its smallest size, else the open side panel
    // closes. False when nothing did.
    Q_INVOKABLE bool closeTopmost();
    Q_INVOKABLE void openImage(QQuickItem* dialogParent = nullptr);
    Q_INVOKABLE void loadDroppedImage(const QUrl& file);
    Q_INVOKABLE void openUpdateDownload();
    // "Ask Hueloom": AI advice for the picked colour with the palette in use
    // and the recipe shown; signed out, the sign-in prompt instead.
    Q_INVOKABLE void requestAiRecipe();

signals:
    void servicesChanged();
    void loadingChanged();
    // A short message at the bottom of the window.
    void noticeRequested(const QString& text, int durationMs);
    // The "Update Available" dialog, once per run.
    void updateNoticeRequested(const QString& title, const QString& message);
    // An AI feature needs a signed-in account: the screen offers to sign in.
    void signInRequested();

private:
    struct DecodedImage;
    enum class ImageSource { dialog, drop, request, restore };

    void _restoreLastImage();
    bool _openRequestedFile();
    void _retrieveLostImage();
    void _loadImageFile(const QString& path, ImageSource source);
    void _applyDecodedImage(DecodedImage decoded, const QString& path, ImageSource source);
    void _setLoadingImage(bool loading);

    void _onPanEndDebounceComplete();
    // `byPainter`: a tap or long press, which makes the AI advice of the
    // previous pick stale; the automatic centre pick leaves it.
    void _pickAt(const QPointF& position, const QColor& color, bool byPainter = true);
    void _resamplePick(bool fromColorPick = true);
    // Opens the recipe panel (closing the others) unless the pick is only
    // sampled again after a posterization or paint-range switch.
    void _calculateRecipe(bool fromColorPick = true);
    void _recalculatePick();
    void _failRecipe(quint64 runId, const QString& error);

    void _updatePanelContent();
    void _updateCoveringSheet();
    void _notice(const QString& text, int durationMs) { emit noticeRequested(text, durationMs); }

    AppServices* _services = nullptr;
    ColorPickerDependencies _deps;
    std::unique_ptr<PaletteStorage> _storage;
    bool _initialized = false;

    SheetController* _sheetController = nullptr;
    ImageViewport* _viewport = nullptr;
    RecipeListModel* _recipes = nullptr;
    FineTunedRecipe* _tuned = nullptr;
    GamutWheelSession* _gamutWheel = nullptr;
    PaletteSession* _palette = nullptr;
    ScreenSettings* _settings = nullptr;
    PanelPresenter* _panels = nullptr;
    FilterSession* _filters = nullptr;
    SettingsContent* _settingsContent = nullptr;
    PaletteCommands* _paletteCommands = nullptr;
    AiRecipeSession* _aiRecipe = nullptr;
    MentorCommands* _mentorCommands = nullptr;

    bool _isLoadingImage = false;
    QTimer _panEndDebounceTimer;
    // Counts recipe calculations; an answer counts only while it is the newest.
    quint64 _recipeRequestId = 0;
};

}  // namespace hueloom::app
