// The main screen's panels alone: the window's shape and what exists decide
// the sheet or the side panels and where they start; at most one side panel
// is open, the open one drawn last; Escape's close; the toolbar's fade after
// a while without pointer input; the swatch overlay's show, fade and removal.
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <functional>

#include "palette_mixer/paint_catalog.h"
#include "screens/panel_presenter.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

// Looks each code up in the embedded catalogue and returns copies of the paints found, in the
// order the codes were given.
std::vector<pm::PaintColor> catalogPaints(const std::vector<std::string>& codes) {
    std::vector<pm::PaintColor> paints;
    const pm::PaintList& catalogue = pm::PaintCatalog::loadEmbedded();
    for (const auto& code : codes) {
        // A code with no catalogue entry is skipped without notice, so the result can be shorter
        // than the list of codes; the swatch test checks for four paints before relying on that
        // order.
        if (const pm::PaintColor* paint = pm::PaintCatalog::findByCode(catalogue, code)) paints.push_back(*paint);
    }
    return paints;
}

}  // namespace

// Each test builds its own PanelPresenter, so no panel state, timer or signal carries over from
// one test to the next.
class PanelPresenterTest : public QObject {
    Q_OBJECT
private slots:
    // Portrait is decided by width against height alone: 1000 by 1000 is landscape, while 999 by
    // 1000 is portrait. The expected top is written as 139 plus the 24 passed as the third
    // argument of setLayoutSize, and these rows show it dropping to 0 once the window is wide
    // enough: 1600 by 900 (about 1.78) keeps it, while 1800 by 1000 (1.8) and 1000 by 500 do not.
    void theLayoutFollowsTheWindowShape_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("hasImage");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<bool>("sidePanel");
        QTest::addColumn<double>("panelTop");
        QTest::newRow("square is landscape") << QSizeF(1000, 1000) << true << false << false << true << 139.0 + 24;
        QTest::newRow("just narrower is portrait") << QSizeF(999, 1000) << true << true << true << false << 139.0 + 24;
        QTest::newRow("1.78 starts below the toolbar") << QSizeF(1600, 900) << true << false << false << true << 139.0 + 24;
        QTest::newRow("1.8 starts at the top") << QSizeF(1800, 1000) << true << false << false << true << 0.0;
        QTest::newRow("no picture: no sheet") << QSizeF(500, 1000) << false << true << false << false << 139.0 + 24;
        QTest::newRow("no picture: no recipe panel") << QSizeF(1000, 500) << false << false << false << false << 0.0;
    }
    // Only the first content flag varies between rows; the other three are fixed to true, so any
    // change in the results comes from the picture and the window shape.
    void theLayoutFollowsTheWindowShape() {
        QFETCH(QSizeF, window);
        QFETCH(bool, hasImage);
        QFETCH(bool, portrait);
        QFETCH(bool, sheet);
        QFETCH(bool, sidePanel);
        QFETCH(double, panelTop);
        PanelPresenter panels;
        // Content is set before the size so that the layout checks below see both.
        panels.setContent(hasImage, true, true, true);
        panels.setLayoutSize(window.width(), window.height(), 24);
        QCOMPARE(panels.portrait(), portrait);
        QCOMPARE(panels.recipeSheetShown(), sheet);
        QCOMPARE(panels.recipeSidePanelAvailable(), sidePanel);
        QCOMPARE(panels.sidePanelTop(), panelTop);
    }

    // Walks one presenter through a fixed script of opens and closes, checking all three side
    // panel flags after every step.
    void atMostOneSidePanelIsOpen() {
        PanelPresenter panels;
        panels.setContent(true, true, true, true);
        panels.setLayoutSize(1200, 800, 0);
        struct Step {
            const char* what;
            std::function<void()> action;
            bool recipe, settings, filters;
        };
        // The steps depend on the state each one before them leaves behind, so reordering or
        // removing a row changes what the rows after it must expect.
        const Step steps[] = {
            {"settings opens", [&] { panels.toggleSettingsPanel(); }, false, true, false},
            {"filters closes settings", [&] { panels.toggleFiltersPanel(); }, false, false, true},
            {"recipe closes filters", [&] { panels.toggleRecipePanel(); }, true, false, false},
            {"settings closes recipe", [&] { panels.toggleSettingsPanel(); }, false, true, false},
            {"settings again closes it", [&] { panels.toggleSettingsPanel(); }, false, false, false},
            {"a pick opens the recipe panel", [&] { panels.openRecipePanel(); }, true, false, false},
            {"a second pick keeps it open", [&] { panels.openRecipePanel(); }, true, false, false},
            {"escape closes it", [&] { QVERIFY(panels.closeOpenPanel()); }, false, false, false},
            {"escape with nothing open", [&] { QVERIFY(!panels.closeOpenPanel()); }, false, false, false},
            {"filters opens", [&] { panels.toggleFiltersPanel(); }, false, false, true},
            {"closing the recipe panel leaves filters", [&] { panels.closeRecipePanel(); }, false, false, true},
        };
        for (const Step& step : steps) {
            step.action();
            // QVERIFY2 prints the step's description on failure, pointing at the step in the
            // script that went wrong.
            QVERIFY2(panels.recipePanelOpen() == step.recipe && panels.settingsPanelOpen() == step.settings &&
                         panels.filtersPanelOpen() == step.filters,
                     step.what);
        }
    }

    // Toggling a panel open moves it to the end of the drawing order, and the others keep their
    // relative order; for example, opening settings after filters turns recipe, settings, filters
    // into recipe, filters, settings.
    void theOpenPanelIsDrawnLast() {
        PanelPresenter panels;
        panels.setContent(true, true, true, true);
        panels.setLayoutSize(1200, 800, 0);
        QSignalSpy order(&panels, &PanelPresenter::orderChanged);
        panels.toggleFiltersPanel();
        QCOMPARE(panels.orderedSidePanels(), QStringList({"recipe", "settings", "filters"}));
        panels.toggleSettingsPanel();
        QCOMPARE(panels.orderedSidePanels(), QStringList({"recipe", "filters", "settings"}));
        panels.toggleRecipePanel();
        QCOMPARE(panels.orderedSidePanels(), QStringList({"settings", "filters", "recipe"}));
        // One orderChanged per toggle: three toggles, three signals.
        QCOMPARE(order.count(), 3);
        // Without a picture only settings exists; a portrait window has no side panels.
        panels.setContent(false, true, true, true);
        // The recipe panel's open flag is still set from the toggle before, yet the recipe panel
        // is no longer listed once there is no picture.
        QCOMPARE(panels.orderedSidePanels(), QStringList({"settings"}));
        panels.setLayoutSize(500, 1000, 0);
        QVERIFY(panels.orderedSidePanels().isEmpty());
        // The flags stay: the panel is back when the window turns landscape.
        QVERIFY(panels.recipePanelOpen());
    }

    // The rows cover every combination except palette and brand together, the case in which
    // settings is allowed to open.
    void settingsNeedAPaletteAndABrand_data() {
        QTest::addColumn<bool>("palette");
        QTest::addColumn<bool>("brand");
        QTest::newRow("neither") << false << false;
        QTest::newRow("no brand") << true << false;
        QTest::newRow("no palette") << false << true;
    }
    void settingsNeedAPaletteAndABrand() {
        QFETCH(bool, palette);
        QFETCH(bool, brand);
        PanelPresenter panels;
        // The palette flag is passed as both the second and the third argument.
        panels.setContent(true, palette, palette, brand);
        panels.setLayoutSize(1200, 800, 0);
        panels.toggleSettingsPanel();
        QVERIFY(!panels.settingsPanelOpen());
        QVERIFY(!panels.orderedSidePanels().contains(QStringLiteral("settings")));
    }

    // In a tall window "Settings" opens and closes the settings sheet, never a
    // side panel; Escape closes the tips above it first, then the sheet.
    void aTallWindowUsesTheSettingsSheet() {
        PanelPresenter panels;
        panels.setContent(true, true, true, true);
        panels.setLayoutSize(600, 1000, 0);
        panels.toggleSettingsPanel();
        QVERIFY(panels.settingsSheetOpen());
        QVERIFY(!panels.settingsPanelOpen());
        panels.openTips();
        QVERIFY(panels.closeTopSheet());
        QVERIFY(!panels.tipsSheetOpen());
        QVERIFY(panels.settingsSheetOpen());
        QVERIFY(panels.closeTopSheet());
        QVERIFY(!panels.settingsSheetOpen());
        // With no sheet left open, closeTopSheet reports false, which gives Escape a way to tell
        // whether it closed anything.
        QVERIFY(!panels.closeTopSheet());

        // Two toggles in a tall window open and then close the sheet again, leaving no sheet open.
        panels.toggleSettingsPanel();
        panels.toggleSettingsPanel();
        QVERIFY(!panels.settingsSheetOpen());

        // Turned wide, the sheet is not shown; the side panel takes over.
        panels.toggleSettingsPanel();
        // The spy is made after the settings sheet has been reopened, so it only counts the
        // sheetsChanged caused by the resize.
        QSignalSpy sheets(&panels, &PanelPresenter::sheetsChanged);
        panels.setLayoutSize(1200, 800, 0);
        QVERIFY(!panels.settingsSheetOpen());
        QVERIFY(sheets.size() >= 1);
        panels.toggleSettingsPanel();
        QVERIFY(panels.settingsPanelOpen());
    }

    // The delays are shortened to tens of milliseconds so that the fade is seen well within the
    // 5-second waits.
    void theToolbarFadesAfterInactivityAndAPressBringsItBack() {
        PanelPresenter panels;
        PanelTimings timings;
        timings.inactivityDelayMs = 30;
        timings.inactivityMs = 60;
        panels.setTimings(timings);
        QObject window;
        // A plain QObject stands in for the window: the presses are delivered straight to it with
        // sendEvent, and no widget needs to be shown.
        panels.observePointerDowns(&window);
        panels.resetInactivityTimer();
        QVERIFY(panels.controlsVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!panels.controlsVisible(), 5000);
        // A press anywhere in the window shows it at once and restarts the wait.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers the event synchronously, so visibility can be checked on the very
        // next line with no wait.
        QCoreApplication::sendEvent(&window, &press);
        QVERIFY(panels.controlsVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!panels.controlsVisible(), 5000);
        // A move is not a press.
        QMouseEvent move(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &move);
        // The controls were already hidden, and they stay hidden after the move.
        QVERIFY(!panels.controlsVisible());
    }

    // The overlay is shown for 1000 ms and then fades over 60 ms; the overlay and its paints are
    // removed only after the opacity reaches 0.
    void theSwatchOverlayShowsFadesAndGoes() {
        PanelPresenter panels;
        PanelTimings timings;
        timings.analysisOverlayMs = 1000;
        timings.analysisOverlayFadeMs = 60;
        panels.setTimings(timings);
        QVERIFY(!panels.analysisOverlayShown());
        QCOMPARE(panels.analysisOverlayOpacity(), 0.0);

        const auto zorn = catalogPaints({"101", "119", "504", "129"});
        QCOMPARE(zorn.size(), std::size_t{4});
        panels.showAnalysisOverlay(zorn);
        QVERIFY(panels.analysisOverlayShown());
        QCOMPARE(panels.analysisOverlayOpacity(), 1.0);
        const QVariantList entries = panels.analysisOverlayPaints();
        QCOMPARE(entries.size(), 4);
        for (int i = 0; i < entries.size(); ++i) {
            const QVariantMap entry = entries[i].toMap();
            // Each entry's name and hex must match the paint at the same index, so the overlay
            // keeps the order it was given.
            QCOMPARE(entry.value(QStringLiteral("name")).toString(), QString::fromStdString(zorn[i].name));
            QCOMPARE(entry.value(QStringLiteral("hex")).toString(), QString::fromStdString(zorn[i].hex));
        }

        // Time up: the overlay fades out while its paints are still there, then goes.
        QTRY_COMPARE_WITH_TIMEOUT(panels.analysisOverlayOpacity(), 0.0, 5000);
        QVERIFY(panels.analysisOverlayShown());
        QTRY_VERIFY_WITH_TIMEOUT(!panels.analysisOverlayShown(), 5000);
        QVERIFY(panels.analysisOverlayPaints().isEmpty());

        // A new overlay during the fade-out is not taken away by the old one's removal.
        panels.showAnalysisOverlay(zorn);
        // Waiting for opacity 0 puts the first overlay inside its fade-out, with its removal still
        // pending, when the second overlay replaces it.
        QTRY_COMPARE_WITH_TIMEOUT(panels.analysisOverlayOpacity(), 0.0, 5000);
        panels.showAnalysisOverlay(catalogPaints({"504", "129"}));
        // 180 ms, three fade lengths, is long enough for the old overlay's removal to have come
        // due, yet far short of the new overlay's 1000 ms showing time.
        QTest::qWait(3 * timings.analysisOverlayFadeMs);
        QVERIFY(panels.analysisOverlayShown());
        QCOMPARE(panels.analysisOverlayOpacity(), 1.0);
        QCOMPARE(panels.analysisOverlayPaints().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!panels.analysisOverlayShown(), 5000);
    }
};

// QTEST_MAIN builds the application that the signals, timers and events need; the moc include is
// required because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(PanelPresenterTest)
#include "panel_presenter_test.moc"
