// The filter surfaces' controls from the real QML module, on a real filter
// session, driven with simulated clicks and keys on the offscreen platform:
// which sliders show under which switch, their captions, the Sigma slider's
// half steps, the level slider that applies its value once it rests, and the
// palette views' switches with the share within reach under the one that is on.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>
#include "common/task_pool.h"
#include <memory>

#include "palette_mixer/mix_generation.h"
#include "palette_mixer/paint_catalog.h"
#include "palette_mixer/shipped_mixer.h"
#include "screens/filter_session.h"
#include "screens/image_viewport.h"
#include "screens/screen_settings.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// The controls in a window, bound to a session of their own.
class ControlsScene {
public:
    ControlsScene() {
        view_.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(view_.engine());
        component.setData("import QtQuick\nimport Hueloom\nImageFilterControls { width: 360 }\n",
                          QUrl("qrc:/test/Controls.qml"));
        // A load error is only logged here; creation then yields no root item, ready_ stays false
        // and each test fails at its QVERIFY(scene.ready()) instead of crashing.
        if (component.isError()) qWarning() << component.errors();
        // The session and settings go in as initial properties, so the component's bindings
        // already see them at creation rather than starting from unset values.
        root_ = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("filters"), QVariant::fromValue(&filters)},
             {QStringLiteral("settings"), QVariant::fromValue(&settings)}},
            view_.rootContext()));
        // Without a root item the view is never shown and ready_ stays false; find() and the
        // helpers below dereference root_, so they may only be used after ready() is true.
        if (!root_) return;
        // The view is given the already created item instead of a source URL, so it shows exactly
        // this instance with its initial properties.
        view_.setContent(QUrl(), nullptr, root_);
        view_.resize(360, 900);
        view_.show();
        // Simulated clicks and keys only land once the window is exposed, so readiness waits for
        // that rather than for show().
        ready_ = QTest::qWaitForWindowExposed(&view_);
    }
    // Filter work runs on the shared task pool; waiting for it and then delivering queued events
    // keeps results from arriving after the view and the session below are destroyed.
    ~ControlsScene() {
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    bool ready() const { return ready_; }
    QQuickItem* find(const QString& name) const { return root_->findChild<QQuickItem*>(name); }
    // A missing item counts as hidden, unlike the other helpers, which assume the named child
    // exists.
    bool shown(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    QString caption(const QString& slider) const {
        return find(slider)->findChild<QQuickItem*>(QStringLiteral("caption"))->property("text").toString();
    }
    void clickSwitch(const QString& row) {
        QQuickItem* item = find(row)->findChild<QQuickItem*>(QStringLiteral("switch"));
        // The press goes to the centre of the row's "switch" child in scene coordinates, so it
        // passes through the view's hit-testing as a real click would.
        QTest::mouseClick(&view_, Qt::LeftButton, Qt::NoModifier,
                          item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }
    // Arrow keys on a slider, as a keyboard user moves it.
    void pressOn(const QString& slider, Qt::Key key, int times) {
        QQuickItem* item = find(slider)->findChild<QQuickItem*>(QStringLiteral("slider"));
        // Key clicks go to the window; focus decides that the slider receives them.
        item->forceActiveFocus();
        for (int i = 0; i < times; ++i) QTest::keyClick(&view_, key);
    }
    // The checked state is read from the row item itself, not from its "switch" child.
    bool checked(const QString& row) const { return find(row)->property("checked").toBool(); }
    QString text(const QString& item) const {
        // An empty name matches any objectName, so this reads the first direct child's text
        // whatever it is called.
        return find(item)->findChild<QQuickItem*>(QString(), Qt::FindDirectChildrenOnly)->property("text").toString();
    }
    QStringList shownSliders() const {
        QStringList names;
        // Only direct children of the root are scanned, in child order; each row's expected list
        // is in that order too, since QCOMPARE on lists is order-sensitive.
        for (QQuickItem* item : root_->childItems())
            if (item->objectName().startsWith(QLatin1String("filterSlider_")) && item->isVisible())
                names << item->objectName().mid(int(qstrlen("filterSlider_")));
        return names;
    }

    ImageViewport viewport;
    ScreenSettings settings;
    // Declared after viewport and settings because members are built in declaration order and the
    // session is handed pointers to both.
    FilterSession filters{&viewport, &settings};

private:
    // Declared after the session, so the view and its items are destroyed before the objects their
    // properties point to.
    QQuickView view_;
    QQuickItem* root_ = nullptr;
    bool ready_ = false;
};

}  // namespace

class FilterControlsTest : public QObject {
    Q_OBJECT

private slots:
    // Clicks on switches, and the sliders shown after them with their captions.
    void slidersShowUnderTheirSwitchOnly_data() {
        // Switches are clicked in list order; captions pair by index with the expected sliders.
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("sliders");
        QTest::addColumn<QStringList>("captions");
        // Captions here are the sliders' starting values, since nothing is moved.
        QTest::newRow("nothing on") << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("posterize") << QStringList{"posterize"} << QStringList{"posterizationLevel"}
                                   << QStringList{"Level: 8"};
        QTest::newRow("blur") << QStringList{"blur"} << QStringList{"blurSigma"} << QStringList{"Sigma: 5.0"};
        QTest::newRow("grayscale has none") << QStringList{"grayscale"} << QStringList{} << QStringList{};
        QTest::newRow("notan") << QStringList{"notan"} << QStringList{"notanThreshold"}
                               << QStringList{"Threshold: 50"};
        QTest::newRow("quantization") << QStringList{"quantization"} << QStringList{"quantizationColors"}
                                      << QStringList{"Colors: 4"};
        // Turning on cutout while notan is on turns notan off, so only cutout's two sliders
        // remain.
        QTest::newRow("cutout replaces notan")
            << QStringList{"notan", "cutout"} << QStringList{"cutoutColors", "cutoutEdgeSimplicity"}
            << QStringList{"Colors: 4", "Edge Simplicity: 4"};
        // The third click toggles cutout off again, leaving no filter and no slider.
        QTest::newRow("cutout off leaves none") << QStringList{"notan", "cutout", "cutout"} << QStringList{}
                                                << QStringList{};
        QTest::newRow("geometric cutout")
            << QStringList{"geometricCutout"} << QStringList{"geometricColors", "geometricEdgeSimplicity"}
            << QStringList{"Colors: 8", "Edge Simplicity: 2"};
        // Posterize and paint range stay on beside a filter; paint range shows no slider, and its
        // effect is checked on the settings at the end.
        QTest::newRow("posterize and paint range with a filter")
            << QStringList{"posterize", "paintRange", "quantization"}
            << QStringList{"posterizationLevel", "quantizationColors"} << QStringList{"Level: 8", "Colors: 4"};
    }
    void slidersShowUnderTheirSwitchOnly() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, sliders);
        QFETCH(QStringList, captions);
        // Each data row gets a fresh scene, so no switch state carries over between rows.
        ControlsScene scene;
        QVERIFY(scene.ready());
        for (const QString& name : clicks) scene.clickSwitch(QStringLiteral("filterSwitch_") + name);
        QCOMPARE(scene.shownSliders(), sliders);
        for (int i = 0; i < sliders.size(); ++i)
            QCOMPARE(scene.caption(QStringLiteral("filterSlider_") + sliders[i]), captions[i]);
        if (clicks.contains(QStringLiteral("paintRange"))) QVERIFY(scene.settings.paintRangeEnabled());
    }

    // The two palette views are one filter at a time like the others; the
    // share within reach shows under the switch that is on, once measured.
    void thePaletteViewsShowTheirShareUnderTheirSwitch() {
        ControlsScene scene;
        QVERIFY(scene.ready());
        // Warm lights and a saturated green: some of it the Zorn palette mixes, some not.
        hueloom::imaging::PixelBuffer pixels(40, 20);
        // Left half one warm colour, right half a saturated green, so the measured share falls
        // strictly between 0 and 100.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) {
                auto* p = pixels.pixel(x, y);
                p[0] = x < 20 ? 220 : 10;
                p[1] = x < 20 ? 180 : 200;
                p[2] = x < 20 ? 150 : 40;
                p[3] = 255;
            }
        // The stride is 160 bytes, 40 pixels of 4 bytes; the image only borrows the buffer's
        // bytes, and the copy gives the viewport an image of its own.
        QImage image(pixels.bytes.data(), 40, 20, 160, QImage::Format_RGBA8888);
        scene.viewport.showPicture(std::move(pixels), image.copy());
        std::vector<pm::PaintColor> paints;
        for (const char* code : {"101", "119", "504", "129"})
            paints.push_back(*pm::PaintCatalog::findByCode(pm::PaintCatalog::loadEmbedded(), code));
        auto generated = pm::generatePalette(paints, pm::GenerationOptions{}, &pm::shippedMixer());
        // The OkLab values are filled in while the list is still mutable, before it is frozen
        // behind a shared pointer to const.
        pm::precomputeOkLab(generated);
        const auto mixes = std::make_shared<const pm::PreparedMixes>(
            std::make_shared<const std::vector<pm::MixedColor>>(std::move(generated)), paints);
        // Every call hands out the same prepared mixes, so repeated measurements use one palette.
        scene.filters.setMixesSource([mixes] { return mixes; });

        scene.clickSwitch(QStringLiteral("filterSwitch_paletteReach"));
        QVERIFY(scene.checked(QStringLiteral("filterSwitch_paletteReach")));
        // The share shows only after measuring, which runs in the background; hence the polling
        // with a long timeout.
        QTRY_VERIFY_WITH_TIMEOUT(scene.shown(QStringLiteral("reachShare_paletteReach")), 20000);
        const int percent = scene.filters.reachPercent();
        QVERIFY(percent > 0 && percent < 100);
        // The label must show the session's own percentage, not merely some number.
        QCOMPARE(scene.text(QStringLiteral("reachShare_paletteReach")), QStringLiteral("%1 % within reach").arg(percent));
        QVERIFY(!scene.shown(QStringLiteral("reachShare_palettePreview")));

        // Turning on preview switches reach off: the palette views are exclusive like the other
        // filters.
        scene.clickSwitch(QStringLiteral("filterSwitch_palettePreview"));
        QVERIFY(!scene.checked(QStringLiteral("filterSwitch_paletteReach")));
        QVERIFY(scene.checked(QStringLiteral("filterSwitch_palettePreview")));
        QVERIFY(!scene.shown(QStringLiteral("reachShare_paletteReach")));
        // The preview's share is checked only after processing ends, since it shows once measured.
        QTRY_VERIFY_WITH_TIMEOUT(!scene.filters.isProcessingFilter(), 20000);
        QVERIFY(scene.shown(QStringLiteral("reachShare_palettePreview")));

        scene.clickSwitch(QStringLiteral("filterSwitch_notan"));
        QVERIFY(!scene.checked(QStringLiteral("filterSwitch_palettePreview")));
        QVERIFY(!scene.shown(QStringLiteral("reachShare_palettePreview")));
    }

    // Sigma moves in half steps from 1.0 to 20.0, shown with one decimal.
    void sigmaMovesInHalfSteps() {
        ControlsScene scene;
        QVERIFY(scene.ready());
        // Sigma starts at 5.0, as the blur row of the first test shows.
        scene.clickSwitch(QStringLiteral("filterSwitch_blur"));
        // Three right steps of 0.5 from 5.0 give 6.5.
        scene.pressOn(QStringLiteral("filterSlider_blurSigma"), Qt::Key_Right, 3);
        QCOMPARE(scene.filters.blurSigma(), 6.5);
        QCOMPARE(scene.caption(QStringLiteral("filterSlider_blurSigma")), QStringLiteral("Sigma: 6.5"));
        // Twenty left steps would reach -3.5, so the slider stops at its minimum of 1.0.
        scene.pressOn(QStringLiteral("filterSlider_blurSigma"), Qt::Key_Left, 20);
        QCOMPARE(scene.filters.blurSigma(), 1.0);
        QCOMPARE(scene.caption(QStringLiteral("filterSlider_blurSigma")), QStringLiteral("Sigma: 1.0"));
        // Forty right steps from 1.0 would reach 21.0; the slider stops at 20.0.
        scene.pressOn(QStringLiteral("filterSlider_blurSigma"), Qt::Key_Right, 40);
        QCOMPARE(scene.filters.blurSigma(), 20.0);
        QCOMPARE(scene.caption(QStringLiteral("filterSlider_blurSigma")), QStringLiteral("Sigma: 20.0"));
    }

    // The level's caption follows every step; the setting changes once, after the slider rests.
    void theLevelCaptionIsLiveAndTheSettingWaits() {
        ControlsScene scene;
        QVERIFY(scene.ready());
        scene.clickSwitch(QStringLiteral("filterSwitch_posterize"));
        // Created after the switch click, so only emissions caused by the slider are counted.
        QSignalSpy applied(&scene.settings, &ScreenSettings::changed);
        // Eight steps of one lift the level from 8 to 16.
        scene.pressOn(QStringLiteral("filterSlider_posterizationLevel"), Qt::Key_Right, 8);
        QCOMPARE(scene.caption(QStringLiteral("filterSlider_posterizationLevel")), QStringLiteral("Level: 16"));
        // Right after the keys the caption already reads 16 while the setting still holds 8.
        QCOMPARE(scene.settings.posterizationLevel(), 8);
        // The setting reaches 16 only later, once the slider has rested.
        QTRY_COMPARE(scene.settings.posterizationLevel(), 16);
        // One emission for eight steps shows the intermediate values were never applied.
        QCOMPARE(applied.count(), 1);
    }
};

QTEST_MAIN(FilterControlsTest)
#include "filter_controls_test.moc"
