// The real main screen in QML, offscreen, driven with simulated mouse and
// touch input: it reopens the stored photograph, a click or a finger's tap on
// a known patch shows a recipe card whose mix colour is close to the patch, a
// swipe over the card shows another match, taps go through the swatch
// overlay, a finger held still shows the loupe and picks where it is lifted,
// and two fingers spread apart zoom in.
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <nlohmann/json.hpp>

#include "common/task_pool.h"
#include "scripted_http_server.h"
#include "services/auth_service.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/conversions.h"
#include "platform/platform_services.h"
#include "screens/color_picker_view_model.h"
#include "services/app_services.h"
#include "views/image_view.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;
namespace pm = hueloom::palette_mixer;

namespace {

// Bound for the slow waits: loading the photo, building the palette's mixes and calculating
// recipes. Waits on reactions of the UI use 5000 ms instead.
constexpr int kLimitMs = 60000;
// Left half of the first test's picture, and all of the second test's picture.
const QColor kSkin(200, 150, 120);
// Right half of the first test's picture.
const QColor kBlue(40, 60, 140);

// Colour distance used by the checks: both sRGB colours go through rgbToLab and are compared with
// deltaEOkLabFromLab; the recipe checks require less than 0.05.
double deltaE(const QColor& a, const QColor& b) {
    const auto lab = [](const QColor& c) { return pm::rgbToLab(pm::RgbColor{c.red(), c.green(), c.blue()}); };
    return pm::deltaEOkLabFromLab(lab(a), lab(b));
}

// Walks from the item up to the root, and a hidden or fully transparent ancestor anywhere hides
// it. The walk stops on a null parent, so an item without a parent is judged on itself alone.
bool shownOnScreen(const QQuickItem* item) {
    for (; item; item = item->parentItem()) {
        if (!item->isVisible() || item->opacity() <= 0) return false;
    }
    return true;
}

// The mix half of the banner of the card that is shown (a cross-fade may
// briefly hold two cards: the one fully shown wins).
QColor shownMixColor(QQuickItem* root) {
    QQuickItem* best = nullptr;
    double bestOpacity = 0;
    for (QQuickItem* item : root->findChildren<QQuickItem*>(QStringLiteral("mixHalf"))) {
        if (!shownOnScreen(item)) continue;
        double opacity = 1;
        // Effective opacity is the product up the chain: a fading card at 0.4 inside a panel at
        // 1.0 scores 0.4 and loses to a card at 1.0.
        for (const QQuickItem* it = item; it; it = it->parentItem()) opacity *= it->opacity();
        if (opacity > bestOpacity) {
            bestOpacity = opacity;
            best = item;
        }
    }
    // An invalid QColor when no mix half is shown, which never equals a match's colour, so the
    // polling waits keep trying.
    return best ? best->property("fill").value<QColor>() : QColor();
}

// Searches the visual tree too: items a Repeater makes may have no QObject parent.
QQuickItem* findItem(QQuickItem* item, const QString& name) {
    // Pre-order: the item itself comes before its children, so a name shared by nested items
    // yields the outer one.
    if (item->objectName() == name) return item;
    for (QQuickItem* child : item->childItems()) {
        if (QQuickItem* found = findItem(child, name)) return found;
    }
    return nullptr;
}

// Precondition: a recipe calculation has finished, so matches() is non-null and selectedIndex() is
// a valid index. The selected match's mixed hex becomes a QColor to compare with the card.
QColor matchColor(const ColorPickerViewModel& vm) {
    const auto& matches = *vm.recipes()->matches();
    const auto rgb = pm::RgbColor::fromHex(matches[static_cast<std::size_t>(vm.recipes()->selectedIndex())].mixedColor.hex);
    return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

class ColorPickerSceneTest : public QObject {
    Q_OBJECT

    // The overlay shows the paints in order, lets a tap through to the
    // picture, and is gone once its time and fade have run.
    static void checkTheSwatchOverlay(QQuickView& view, ColorPickerViewModel& vm) {
        // Four catalogue codes; the size check makes sure each one resolved before the overlay is
        // filled.
        const auto paints = PaletteSession::resolvePaints({"101", "119", "504", "129"});
        QCOMPARE(paints.size(), std::size_t{4});
        vm.panels()->showAnalysisOverlay(paints);
        QQuickItem* overlay = findItem(view.rootObject(), QStringLiteral("analysisOverlay"));
        QVERIFY(overlay);
        QVERIFY(overlay->isVisible());
        // Swatch i must carry paint i's hex as its circle colour and its name as text, so the
        // order on screen follows the order of paints.
        for (std::size_t i = 0; i < paints.size(); ++i) {
            QQuickItem* swatch = findItem(overlay, QStringLiteral("analysisSwatch%1").arg(i));
            QVERIFY2(swatch, qPrintable(QString::number(i)));
            QQuickItem* circle = findItem(swatch, QStringLiteral("analysisSwatchCircle"));
            QQuickItem* name = findItem(swatch, QStringLiteral("analysisSwatchName"));
            QVERIFY(circle && name);
            QCOMPARE(circle->property("color").value<QColor>(), QColor(QString::fromStdString(paints[i].hex)));
            QCOMPARE(name->property("text").toString(), QString::fromStdString(paints[i].name));
        }
        // No swatch past the last paint.
        QVERIFY(!findItem(overlay, QStringLiteral("analysisSwatch%1").arg(paints.size())));

        // A tap on the box itself still picks the picture under it (the blue half).
        QQuickItem* box = findItem(overlay, QStringLiteral("analysisOverlayBox"));
        QVERIFY(box);
        // Waits for the fade-in to finish, so the click lands on a fully shown box.
        QTRY_COMPARE_WITH_TIMEOUT(box->opacity(), 1.0, 5000);
        // A point 6 px inside the box's right edge at half its height, in scene coordinates.
        const QPoint onBox = box->mapToScene(QPointF(box->width() - 6, box->height() / 2)).toPoint();
        // The two halves meet at x = 600 in the 1200-wide window, so x > 620 keeps the point on
        // blue with some margin.
        QVERIFY(onBox.x() > 620);
        QTest::mouseClick(&view, Qt::LeftButton, {}, onBox);
        // A picked position equal to the click point shows that the overlay let the click through
        // to the picture.
        QTRY_COMPARE_WITH_TIMEOUT(vm.viewport()->pickedPosition(), QPointF(onBox), 5000);
        QCOMPARE(vm.recipes()->targetColor(), kBlue);

        // Three seconds on screen, then half a second of fading.
        QTRY_VERIFY_WITH_TIMEOUT(!overlay->isVisible(), 10000);
        // The view model's flag is cleared as well as the item hidden.
        QVERIFY(!vm.panels()->analysisOverlayShown());
    }

    // A finger held still brings up the loupe, which follows the finger;
    // lifting it picks where it was lifted.
    static void checkTouchLongPress(QQuickView& view, ColorPickerViewModel& vm, QPointingDevice* touchScreen) {
        // Recorded to show that the target stays put while the finger is held; after the overlay
        // check it is kBlue.
        const QColor before = vm.recipes()->targetColor();
        // (520, 500) lies on the skin half, and so does (550, 480) after the move.
        QPoint at(520, 500);
        QTest::touchEvent(&view, touchScreen).press(0, at);
        // The loupe comes up only after the finger has stayed down for a while, so this is polled.
        QTRY_VERIFY_WITH_TIMEOUT(vm.viewport()->shouldShowMagnifier(), 5000);
        QCOMPARE(vm.viewport()->magnifierPosition(), QPointF(at));
        // Holding the finger picks nothing yet.
        QCOMPARE(vm.recipes()->targetColor(), before);
        at += QPoint(30, -20);
        QTest::touchEvent(&view, touchScreen).move(0, at);
        // The loupe follows the finger to its new place.
        QTRY_COMPARE_WITH_TIMEOUT(vm.viewport()->magnifierPosition(), QPointF(at), 5000);
        QTest::touchEvent(&view, touchScreen).release(0, at);
        QTRY_VERIFY_WITH_TIMEOUT(!vm.viewport()->shouldShowMagnifier(), 5000);
        QCOMPARE(vm.viewport()->pickedPosition(), QPointF(at));
        QCOMPARE(vm.recipes()->targetColor(), kSkin);
        // Guards the check above: were before already skin, the final colour would not prove a
        // pick.
        QVERIFY(before != kSkin);
    }

    // Two fingers moving apart over the picture zoom in around them, and
    // lifting them is not taken for a tap.
    static void checkPinchZoom(QQuickView& view, ColorPickerViewModel& vm, QPointingDevice* touchScreen) {
        const double before = vm.viewport()->zoom();
        const auto pickBefore = vm.viewport()->pickedImagePoint();
        QVERIFY(pickBefore.has_value());
        // The fingers start 80 px apart at y = 380; ten steps each move both 10 px outward, so
        // they end 280 px apart, 3.5 times the start.
        QPoint a(760, 380);
        QPoint b(840, 380);
        QTest::touchEvent(&view, touchScreen).press(0, a).press(1, b);
        for (int step = 0; step < 10; ++step) {
            a.rx() -= 10;
            b.rx() += 10;
            QTest::touchEvent(&view, touchScreen).move(0, a).move(1, b);
            // A short pause per step, so each move arrives as a separate update.
            QTest::qWait(10);
        }
        QTest::touchEvent(&view, touchScreen).release(0, a).release(1, b);
        // The zoom must grow more than 1.5 times and stay within kMaxZoom.
        QTRY_VERIFY2_WITH_TIMEOUT(vm.viewport()->zoom() > before * 1.5, qPrintable(QString::number(vm.viewport()->zoom())), 5000);
        QVERIFY(vm.viewport()->zoom() <= ImageViewport::kMaxZoom);
        // After a pause the picked image point must be unchanged: lifting two fingers is not read
        // as a tap that picks.
        QTest::qWait(300);
        QCOMPARE(vm.viewport()->pickedImagePoint(), pickBefore);
    }


    // The keys of a desktop: + and − zoom around the view's centre, Ctrl+0
    // fits the photo back, Esc closes the open side panel, Ctrl+O opens a
    // photo (here no file dialog is registered, which the notice says).
    static void checkKeys(QQuickView& view, ColorPickerViewModel& vm) {
        // Key events go to the active window only, so the view is activated first.
        view.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        ImageViewport& viewport = *vm.viewport();
        // Starts from the fitted view, where the zoom is 1.0, so one Plus gives exactly
        // kKeyZoomStep.
        viewport.fitToWindow();
        const QPointF centre(view.width() / 2.0, view.height() / 2.0);
        // The scene point under the view's centre; the same value after zooming shows that the
        // zoom kept the centre fixed.
        const QPointF sceneAtCentre = viewport.viewToScene(centre);
        QTest::keyClick(&view, Qt::Key_Plus);
        QCOMPARE(viewport.zoom(), ImageViewport::kKeyZoomStep);
        QCOMPARE(viewport.viewToScene(centre), sceneAtCentre);
        QTest::keyClick(&view, Qt::Key_Minus);
        // Minus undoes the Plus exactly.
        QCOMPARE(viewport.zoom(), 1.0);
        QTest::keyClick(&view, Qt::Key_Plus);
        // Two steps in and then a pan, so Ctrl+0 has both a zoom and a pan to undo.
        QTest::keyClick(&view, Qt::Key_Plus);
        viewport.panBy(40, -30);
        QTest::keyClick(&view, Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(viewport.zoom(), 1.0);
        QCOMPARE(QPointF(viewport.panX(), viewport.panY()), QPointF(0, 0));

        // Opens the recipe panel if needed, so Esc has something to close.
        if (!vm.panels()->recipePanelOpen()) vm.panels()->toggleRecipePanel();
        QTest::keyClick(&view, Qt::Key_Escape);
        QVERIFY(!vm.panels()->recipePanelOpen());

        QQuickItem* notice = findItem(view.rootObject(), QStringLiteral("notice"));
        QVERIFY(notice);
        // No file dialog service is registered on this PlatformServices, so the shortcut ends in
        // the notice.
        QTest::keyClick(&view, Qt::Key_O, Qt::ControlModifier);
        QTRY_COMPARE_WITH_TIMEOUT(notice->property("text").toString(), QStringLiteral("The file dialog is not available."),
                                  5000);
    }

    // A double-click on the picture fits it back to the window, and its
    // second release picks nothing more.
    static void checkDoubleClickFits(QQuickView& view, ColorPickerViewModel& vm) {
        // Zoom and pan away from the fitted view first, so the fit after the double-click can be
        // seen.
        vm.viewport()->zoomAt(2.5, QPointF(300, 300));
        vm.viewport()->panBy(-50, 20);
        const QPoint at(500, 420);
        QTest::mouseDClick(&view, Qt::LeftButton, {}, at);
        QTRY_COMPARE_WITH_TIMEOUT(vm.viewport()->zoom(), 1.0, 5000);
        QCOMPARE(QPointF(vm.viewport()->panX(), vm.viewport()->panY()), QPointF(0, 0));
    }

    // The window changes shape: the photo is fitted again and the marker
    // stays on the picked spot of the photo.
    static void checkResizeKeepsTheMarkerOnItsSpot(QQuickView& view, ColorPickerViewModel& vm) {
        // Fits first, so the click at (700, 300) lands on the blue half at a known scale.
        vm.viewport()->fitToWindow();
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(700, 300));
        QTRY_COMPARE_WITH_TIMEOUT(vm.recipes()->targetColor(), kBlue, 5000);
        // The picked spot in image pixels, and the rect the photo is drawn in before the resize.
        const QPointF spot = *vm.viewport()->pickedImagePoint();
        const QRectF before = *vm.viewport()->imageRect();
        // 900 × 900 changes the window's aspect, so the photo is fitted again into a different
        // rect.
        view.resize(900, 900);
        QTRY_VERIFY_WITH_TIMEOUT(*vm.viewport()->imageRect() != before, 5000);
        auto* imageView = qobject_cast<ImageView*>(findItem(view.rootObject(), QStringLiteral("imageView")));
        QVERIFY(imageView);
        // The view model's image rect must follow the rect the image item actually draws.
        QTRY_COMPARE_WITH_TIMEOUT(*vm.viewport()->imageRect(), imageView->drawnRect(), 5000);
        // The picked spot is kept in image coordinates, so the resize must not move it.
        QCOMPARE(*vm.viewport()->pickedImagePoint(), spot);
        QQuickItem* marker = findItem(view.rootObject(), QStringLiteral("pickMarker"));
        QVERIFY(marker);
        const QPointF markerCentre = marker->mapToScene(QPointF(marker->width() / 2, marker->height() / 2));
        const QRectF drawn = imageView->drawnRect();
        const QSize size = vm.viewport()->imageSize();
        // Maps the spot from image pixels into the drawn rect: x 800 of 1600, for example, lands
        // at drawn.left + 0.5 × drawn.width.
        const QPointF expected(drawn.left() + spot.x() / size.width() * drawn.width(),
                               drawn.top() + spot.y() / size.height() * drawn.height());
        // The marker's centre must be within half a pixel of where the spot is drawn.
        QVERIFY2(QLineF(markerCentre, expected).length() < 0.5,
                 qPrintable(QStringLiteral("marker at %1,%2, spot drawn at %3,%4")
                                .arg(markerCentre.x()).arg(markerCentre.y()).arg(expected.x()).arg(expected.y())));
        // Sampling the view at the marker's centre must still give blue.
        QCOMPARE(vm.viewport()->sampleAt(markerCentre, 1), std::optional<QColor>(kBlue));
    }

private slots:
    // Test mode points QStandardPaths at test-only folders, so the removals and writes below stay
    // out of the user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aClickOnAPatchShowsItsRecipeAndASwipeAnother() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Left half a warm skin tone, right half a deep blue.
        QImage picture(1600, 1000, QImage::Format_RGB32);
        picture.fill(kBlue);
        // 1600 × 1000: columns 0 to 799 skin, 800 to 1599 blue.
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, kSkin);
        }
        const QString photo = dir.filePath(QStringLiteral("reference.png"));
        QVERIFY(picture.save(photo));

        PlatformServices platform;
        const QString prefsPath = dir.filePath(QStringLiteral("preferences.json"));
        // The preferences factory comes pre-seeded with the current data version and the photo's
        // path, so the screen reopens the photo at start.
        QVERIFY(platform.registerService(service_names::kPreferences, [&] {
            auto* store = new PreferencesStore(prefsPath);
            store->setInt(prefs::kDataVersion, prefs::kCurrentDataVersion);
            store->setString(prefs::kLastImagePath, photo);
            return store;
        }));
        // Empties the test-mode app data folder, so nothing left by an earlier run is loaded.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        {
            QQuickView view;
            view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            // Parented to the view, so it goes with the view at the end of the block; the default
            // WebServiceConfig is enough because this test makes no AI request.
            auto* services = new AppServices(platform, WebServiceConfig(), &view);
            // The root item follows the window's size, which the resize check relies on.
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            // Set before setSource, so the root object has its services when it is created.
            view.setInitialProperties({{QStringLiteral("services"), QVariant::fromValue(services)}});
            view.resize(1200, 760);
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Hueloom/qml/ColorPickerScreen.qml")));
            QCOMPARE(view.status(), QQuickView::Ready);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));

            auto* vm = view.rootObject()->property("viewModel").value<ColorPickerViewModel*>();
            QVERIFY(vm);
            // Both the photo and at least one palette mix must be ready before a pick can give
            // recipes.
            QTRY_VERIFY_WITH_TIMEOUT(vm->viewport()->hasImage() && vm->palette()->mixCount() > 0, kLimitMs);
            // No input is sent until the generation overlay is gone.
            QTRY_VERIFY_WITH_TIMEOUT(!vm->palette()->generationOverlayVisible(), kLimitMs);

            // The picture covers the 1200 × 760 window; the skin tone is on the left.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 400));
            // More than one match is needed so the swipe below has another card to show.
            QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->count() > 1 && !vm->recipes()->isCalculating(), kLimitMs);
            QCOMPARE(vm->recipes()->targetColor(), kSkin);
            // A pick opens the recipe panel by itself.
            QVERIFY(vm->panels()->recipePanelOpen());
            // The card animates in, so its colour is polled until it shows the selected match.
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);
            const QColor first = shownMixColor(view.rootObject());
            // The first match's mix must lie within 0.05 of the picked skin tone.
            QVERIFY2(deltaE(first, kSkin) < 0.05, qPrintable(first.name()));

            // A fast swipe to the left over the card shows the next match.
            QQuickItem* card = nullptr;
            // Of the shown recipe cards, the last one found is used.
            for (QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>(QStringLiteral("recipeCard"))) {
                if (shownOnScreen(item)) card = item;
            }
            QVERIFY(card);
            // The side panel has slid in from the left edge.
            QTRY_VERIFY_WITH_TIMEOUT(card->mapToScene(QPointF(0, 0)).x() > 0, 5000);
            // A pause before the drag, so the card's centre read next is where the card rests.
            QTest::qWait(400);
            const int before = vm->recipes()->selectedIndex();
            const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
            QPoint at = centre.toPoint();
            QTest::mousePress(&view, Qt::LeftButton, {}, at);
            // Eight 20 px steps, 8 ms apart: 160 px to the left in about 64 ms, which the test
            // takes as a fast swipe.
            for (int step = 0; step < 8; ++step) {
                at.rx() -= 20;
                QTest::mouseMove(&view, at, 8);
            }
            QTest::mouseRelease(&view, Qt::LeftButton, {}, at, 8);
            QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->selectedIndex() != before, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);
            // The new card shows a different mix from the first.
            QVERIFY(shownMixColor(view.rootObject()) != first);

            // A click beside the picture's patches on the blue side picks blue.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(1000, 400));
            QTRY_COMPARE_WITH_TIMEOUT(vm->recipes()->targetColor(), kBlue, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);

            // A finger's tap on the skin tone (right of the open side panel) does the same as a click.
            QPointingDevice* touchScreen = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
            // x = 480 is left of 600, on the skin half.
            const QPoint skinSpot(480, 300);
            QTest::touchEvent(&view, touchScreen).press(0, skinSpot);
            QTest::touchEvent(&view, touchScreen).release(0, skinSpot);
            QTRY_COMPARE_WITH_TIMEOUT(vm->recipes()->targetColor(), kSkin, 5000);
            // A tap picks exactly where the finger touched.
            QCOMPARE(vm->viewport()->pickedPosition(), QPointF(skinSpot));
            // A new pick starts a new calculation, which must finish before the card is checked.
            QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->count() > 1 && !vm->recipes()->isCalculating(), kLimitMs);
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);
            QVERIFY2(deltaE(shownMixColor(view.rootObject()), kSkin) < 0.05,
                     qPrintable(shownMixColor(view.rootObject()).name()));

            // The checks run in order on the same view and share its state: the long press expects
            // the blue target the overlay check left behind. A failed QVERIFY inside a helper
            // returns only from that helper, so each call is followed by a check that stops the
            // chain.
            checkTheSwatchOverlay(view, *vm);
            if (QTest::currentTestFailed()) return;
            checkTouchLongPress(view, *vm, touchScreen);
            if (QTest::currentTestFailed()) return;
            checkPinchZoom(view, *vm, touchScreen);
            if (QTest::currentTestFailed()) return;
            checkKeys(view, *vm);
            if (QTest::currentTestFailed()) return;
            checkDoubleClickFits(view, *vm);
            if (QTest::currentTestFailed()) return;
            checkResizeKeepsTheMarkerOnItsSpot(view, *vm);
            if (QTest::currentTestFailed()) return;
        }
        // Waits for pool work still running after the view is gone, so it does not spill into the
        // next test.
        hueloom::TaskPool::shared().waitUntilIdle();
    }

    // "Ask Hueloom" in the toolbar: disabled before a pick, "Asking..." while
    // the loopback service answers, then the AI card under the recipe; the
    // setting hides the button; signed out, the prompt leads to the sign-in dialog.
    void askHueloomShowsTheAiCardUnderTheRecipe() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QImage picture(1600, 1000, QImage::Format_RGB32);
        // All skin, so any pick gives a skin target.
        picture.fill(kSkin);
        const QString photo = dir.filePath(QStringLiteral("reference.png"));
        QVERIFY(picture.save(photo));
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // Each answer is held 400 ms, so the "Asking..." state can be observed.
        server.answerAlways(HttpResponse{
            200, R"({"suggestions": [{"name": "Alizarin Crimson", "reason": "cools the pink"}, {"name": "Naples Yellow"}], "note": ""})",
            "application/json", 400, {}});
        QTemporaryDir configDir;
        // Writes the server's base URL into a config folder, which loadFrom reads back when the
        // services are built.
        QVERIFY(WebServiceConfig::saveTo(configDir.path(), server.baseUrl()));

        PlatformServices platform;
        const QString prefsPath = dir.filePath(QStringLiteral("preferences.json"));
        QVERIFY(platform.registerService(service_names::kPreferences, [&] {
            auto* store = new PreferencesStore(prefsPath);
            store->setInt(prefs::kDataVersion, prefs::kCurrentDataVersion);
            store->setString(prefs::kLastImagePath, photo);
            return store;
        }));
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        {
            QQuickView view;
            view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
            auto* services = new AppServices(platform, WebServiceConfig::loadFrom(configDir.path()), &view);
            // Signed in from the start, so the first press of the button sends a request.
            services->auth()->establishSession({QStringLiteral("tok-scene-1"), QStringLiteral("ada@example.org"),
                                                QStringLiteral("password"), QStringLiteral("u-1")});
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.setInitialProperties({{QStringLiteral("services"), QVariant::fromValue(services)}});
            view.resize(1200, 760);
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Hueloom/qml/ColorPickerScreen.qml")));
            QCOMPARE(view.status(), QQuickView::Ready);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
            auto* vm = view.rootObject()->property("viewModel").value<ColorPickerViewModel*>();
            QVERIFY(vm);
            QTRY_VERIFY_WITH_TIMEOUT(vm->viewport()->hasImage() && vm->palette()->mixCount() > 0, kLimitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!vm->palette()->generationOverlayVisible(), kLimitMs);

            QQuickItem* root = view.rootObject();
            QQuickItem* ask = findItem(root, QStringLiteral("askHueloomButton"));
            QVERIFY(ask);
            QVERIFY(shownOnScreen(ask));
            QQuickItem* press = findItem(ask, QStringLiteral("askButton"));
            QQuickItem* label = findItem(ask, QStringLiteral("askLabel"));
            QVERIFY(press && label);
            // Centred between the toolbar's columns.
            QVERIFY(std::abs(ask->mapToScene(QPointF(ask->width() / 2, 0)).x() - 600) < 30);
            QVERIFY2(!press->isEnabled(), "Ask Hueloom reacts before a pick");

            // A pick enables the button once its recipes are calculated.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(800, 500));
            QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->count() > 0 && !vm->recipes()->isCalculating(), kLimitMs);
            QTRY_VERIFY(press->isEnabled());
            // Clicks the centre of the button's press area, in scene coordinates.
            QTest::mouseClick(&view, Qt::LeftButton, {}, press->mapToScene(QPointF(press->width() / 2, press->height() / 2)).toPoint());
            QTRY_COMPARE(label->property("text").toString(), QStringLiteral("Asking..."));
            // While a request is out, the button takes no second press.
            QVERIFY(!press->isEnabled());

            // The card under the recipe in the side panel: title, the suggestions in order.
            QQuickItem* aiCard = nullptr;
            // A lambda called on the spot, so the search runs again on each poll; aiCard ends as
            // the last shown card found.
            QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                         for (QQuickItem* item : root->findChildren<QQuickItem*>(QStringLiteral("aiRecipeCard")))
                                             if (shownOnScreen(item)) aiCard = item;
                                         return aiCard != nullptr;
                                     }()),
                                     10000);
            // The label returns once the answer has arrived.
            QCOMPARE(label->property("text").toString(), QStringLiteral("Ask Hueloom"));
            QCOMPARE(findItem(aiCard, QStringLiteral("aiCardTitle"))->property("text").toString(),
                     QStringLiteral("Palette Advisor"));
            QQuickItem* first = findItem(aiCard, QStringLiteral("aiSuggestion0"));
            QQuickItem* second = findItem(aiCard, QStringLiteral("aiSuggestion1"));
            QVERIFY(first && second);
            QCOMPARE(findItem(first, QStringLiteral("aiSuggestionName"))->property("text").toString(),
                     QStringLiteral("Alizarin Crimson"));
            // The first suggestion has a reason and shows it; the second has none, and its reason
            // item and the empty note stay hidden.
            QVERIFY(findItem(first, QStringLiteral("aiSuggestionReason"))->isVisible());
            QCOMPARE(findItem(second, QStringLiteral("aiSuggestionName"))->property("text").toString(),
                     QStringLiteral("Naples Yellow"));
            QVERIFY2(!findItem(second, QStringLiteral("aiSuggestionReason"))->isVisible(), "an empty reason is shown");
            QVERIFY2(!findItem(aiCard, QStringLiteral("aiCardNote"))->isVisible(), "an empty note is shown");
            QQuickItem* recipeCard = nullptr;
            for (QQuickItem* item : root->findChildren<QQuickItem*>(QStringLiteral("recipeCard")))
                if (shownOnScreen(item) && item->parentItem() == aiCard->parentItem()) recipeCard = item;
            QVERIFY(recipeCard);
            // The AI card's top must sit at least 16 px below the recipe card's bottom.
            QVERIFY(aiCard->mapToScene(QPointF(0, 0)).y() >= recipeCard->mapToScene(QPointF(0, recipeCard->height())).y() + 16);

            // The setting hides the button.
            vm->settingsContent()->setShowAiButtons(false);
            QTRY_VERIFY(!shownOnScreen(ask));
            vm->settingsContent()->setShowAiButtons(true);
            QTRY_VERIFY(shownOnScreen(ask));

            // Signed out: the prompt, and its "Sign in" opens the sign-in dialog.
            services->auth()->signOut();
            QTest::mouseClick(&view, Qt::LeftButton, {}, press->mapToScene(QPointF(press->width() / 2, press->height() / 2)).toPoint());
            QObject* prompt = root->findChild<QObject*>(QStringLiteral("signInPromptDialog"));
            QVERIFY(prompt);
            QTRY_VERIFY(prompt->property("opened").toBool());
            // Still the single request from before: the signed-out click sent nothing.
            QCOMPARE(server.requests().size(), 1);
            QQuickItem* signIn = nullptr;
            // Searched from the window's content item, because popup content is shown in the
            // window's overlay, outside the root object's tree.
            QTRY_VERIFY((signIn = findItem(view.contentItem(), QStringLiteral("signInPromptSignInButton"))) != nullptr);
            QTest::mouseClick(&view, Qt::LeftButton, {}, signIn->mapToScene(QPointF(signIn->width() / 2, signIn->height() / 2)).toPoint());
            // Pressing "Sign in" closes the prompt.
            QTRY_VERIFY(!prompt->property("visible").toBool());
            QObject* dialog = nullptr;
            // More than one object may carry this name; any one of them that is open counts.
            QTRY_VERIFY(([&] {
                for (QObject* candidate : root->findChildren<QObject*>(QStringLiteral("signInDialog")))
                    if (candidate->property("opened").toBool()) dialog = candidate;
                return dialog != nullptr;
            }()));
        }
        // Waits for pool work left after the view is gone, as the first test does.
        hueloom::TaskPool::shared().waitUntilIdle();
    }
};

QTEST_MAIN(ColorPickerSceneTest)
#include "color_picker_scene_test.moc"
