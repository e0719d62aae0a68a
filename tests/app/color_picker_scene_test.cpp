// The real main screen in QML, offscreen, driven with simulated mouse input:
// it reopens the stored photograph, a click on a known patch shows a recipe
// card whose mix colour is close to the patch, and a swipe over the card
// shows another match.
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <nlohmann/json.hpp>

#include "palette_mixer/color_records.h"
#include "palette_mixer/conversions.h"
#include "platform/platform_services.h"
#include "screens/color_picker_view_model.h"
#include "services/app_services.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

constexpr int kLimitMs = 60000;
const QColor kSkin(200, 150, 120);
const QColor kBlue(40, 60, 140);

double deltaE(const QColor& a, const QColor& b) {
    const auto lab = [](const QColor& c) { return pm::rgbToLab(pm::RgbColor{c.red(), c.green(), c.blue()}); };
    return pm::deltaEOkLabFromLab(lab(a), lab(b));
}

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
        for (const QQuickItem* it = item; it; it = it->parentItem()) opacity *= it->opacity();
        if (opacity > bestOpacity) {
            bestOpacity = opacity;
            best = item;
        }
    }
    return best ? best->property("fill").value<QColor>() : QColor();
}

QColor matchColor(const ColorPickerViewModel& vm) {
    const auto& matches = *vm.matchList();
    const auto rgb = pm::RgbColor::fromHex(matches[static_cast<std::size_t>(vm.selectedMatchIndex())].mixedColor.hex);
    return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

class ColorPickerSceneTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void aClickOnAPatchShowsItsRecipeAndASwipeAnother() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Left half a warm skin tone, right half a deep blue.
        QImage picture(1600, 1000, QImage::Format_RGB32);
        picture.fill(kBlue);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, kSkin);
        }
        const QString photo = dir.filePath(QStringLiteral("reference.png"));
        QVERIFY(picture.save(photo));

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
            auto* services = new AppServices(platform, WebServiceConfig(), &view);
            view.setResizeMode(QQuickView::SizeRootObjectToView);
            view.setInitialProperties({{QStringLiteral("services"), QVariant::fromValue(services)}});
            view.resize(1200, 760);
            view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Hueloom/qml/ColorPickerScreen.qml")));
            QCOMPARE(view.status(), QQuickView::Ready);
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));

            auto* vm = view.rootObject()->property("viewModel").value<ColorPickerViewModel*>();
            QVERIFY(vm);
            QTRY_VERIFY_WITH_TIMEOUT(vm->hasImage() && vm->mixCount() > 0, kLimitMs);
            QTRY_VERIFY_WITH_TIMEOUT(!vm->generationOverlayVisible(), kLimitMs);

            // The picture covers the 1200 × 760 window; the skin tone is on the left.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(400, 400));
            QTRY_VERIFY_WITH_TIMEOUT(vm->matchCount() > 1 && !vm->isCalculating(), kLimitMs);
            QCOMPARE(vm->pickedColor(), kSkin);
            QVERIFY(vm->recipePanelOpen());
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);
            const QColor first = shownMixColor(view.rootObject());
            QVERIFY2(deltaE(first, kSkin) < 0.05, qPrintable(first.name()));

            // A fast swipe to the left over the card shows the next match.
            QQuickItem* card = nullptr;
            for (QQuickItem* item : view.rootObject()->findChildren<QQuickItem*>(QStringLiteral("recipeCard"))) {
                if (shownOnScreen(item)) card = item;
            }
            QVERIFY(card);
            // The side panel has slid in from the left edge.
            QTRY_VERIFY_WITH_TIMEOUT(card->mapToScene(QPointF(0, 0)).x() > 0, 5000);
            QTest::qWait(400);
            const int before = vm->selectedMatchIndex();
            const QPointF centre = card->mapToScene(QPointF(card->width() / 2, card->height() / 2));
            QPoint at = centre.toPoint();
            QTest::mousePress(&view, Qt::LeftButton, {}, at);
            for (int step = 0; step < 8; ++step) {
                at.rx() -= 20;
                QTest::mouseMove(&view, at, 8);
            }
            QTest::mouseRelease(&view, Qt::LeftButton, {}, at, 8);
            QTRY_VERIFY_WITH_TIMEOUT(vm->selectedMatchIndex() != before, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(shownMixColor(view.rootObject()), matchColor(*vm), 5000);
            QVERIFY(shownMixColor(view.rootObject()) != first);

            // A click beside the picture's patches on the blue side picks blue.
            QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(1000, 400));
            QTRY_COMPARE_WITH_TIMEOUT(vm->pickedColor(), kBlue, 5000);
        }
        QThreadPool::globalInstance()->waitForDone();
    }
};

QTEST_MAIN(ColorPickerSceneTest)
#include "color_picker_scene_test.moc"
