// The recipe sheet's size controller and its gesture rules: handle taps,
// flings, snapping and the haptic ticks at the snap sizes.
#include <QSignalSpy>
#include <QTest>
#include <limits>

#include "screens/sheet_controller.h"
#include "screens/sheet_rules.h"

using namespace hueloom::app;

namespace {
// Quiet NaN for an unreadable size: setSize must ignore it, and handleTapTarget must treat it as a
// size that collapses.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

class SheetControllerTest : public QObject {
    Q_OBJECT
private slots:
    // The rows show the allowed range is 0.1 to 1.0. Values outside it are clamped to the nearer
    // end, and NaN leaves the size where it was.
    void startsCollapsedAndClampsSizes_data() {
        QTest::addColumn<double>("requested");
        QTest::addColumn<double>("expected");
        QTest::newRow("inside") << 0.4 << 0.4;
        QTest::newRow("below the minimum") << 0.02 << 0.1;
        QTest::newRow("negative") << -1.0 << 0.1;
        QTest::newRow("above the maximum") << 1.7 << 1.0;
        QTest::newRow("not a number is ignored") << kNaN << 0.1;
    }
    // A new controller starts at 0.1. A sizeChanged signal is expected only when the size actually
    // changes. For example, 0.02 clamps to 0.1, which is the current size, so no signal is sent;
    // 0.4 sends exactly one.
    void startsCollapsedAndClampsSizes() {
        QFETCH(double, requested);
        QFETCH(double, expected);
        SheetController sheet;
        QCOMPARE(sheet.size(), 0.1);
        QSignalSpy changes(&sheet, &SheetController::sizeChanged);
        sheet.setSize(requested);
        QCOMPARE(sheet.size(), expected);
        QCOMPARE(changes.count(), expected == 0.1 ? 0 : 1);
    }

    void animatesToTheTargetThroughIntermediateSizes_data() {
        QTest::addColumn<SheetController::Curve>("curve");
        QTest::newRow("linear") << SheetController::Curve::Linear;
        QTest::newRow("ease out") << SheetController::Curve::EaseOut;
    }
    // Each curve must take the sheet from 0.1 to 1.0 in 120 ms through at least two strictly
    // rising sizes. A single emit would mean the sheet jumped, and any falling step would mean the
    // curve overshot.
    void animatesToTheTargetThroughIntermediateSizes() {
        QFETCH(SheetController::Curve, curve);
        SheetController sheet;
        QList<double> seen;
        connect(&sheet, &SheetController::sizeChanged, [&](double size) { seen.append(size); });
        sheet.animateTo(1.0, 120, curve);
        QVERIFY(sheet.isAnimating());
        // QTRY_VERIFY runs the event loop while it polls, which is what lets the animation's timer
        // advance.
        QTRY_VERIFY(!sheet.isAnimating());
        QCOMPARE(sheet.size(), 1.0);
        QVERIFY2(seen.size() >= 2, "the size should pass through steps, not jump");
        for (int i = 1; i < seen.size(); ++i) QVERIFY(seen[i] > seen[i - 1]);
        QCOMPARE(seen.last(), 1.0);
    }

    // After the first animation ends at 1.0, setSize moves the sheet to 0.25. The rise to 0.9 must
    // begin there and not at 1.0, and the later fall to 0.1 must begin at 0.9.
    void everyAnimationStartsFromTheCurrentSize() {
        SheetController sheet;
        sheet.animateTo(1.0, 60);
        QTRY_COMPARE(sheet.size(), 1.0);
        sheet.setSize(0.25);
        QList<double> seen;
        connect(&sheet, &SheetController::sizeChanged, [&](double size) { seen.append(size); });
        // Back up, then down again: neither may jump to where an earlier one ended.
        sheet.animateTo(0.9, 60);
        QTRY_VERIFY(!sheet.isAnimating());
        sheet.animateTo(0.1, 60, SheetController::Curve::EaseOut);
        QTRY_VERIFY(!sheet.isAnimating());
        // The first emitted 0.9 splits the recorded sizes into the rising run and the falling run.
        // This only works if the first animation ends exactly on 0.9.
        const qsizetype turn = seen.indexOf(0.9);
        QVERIFY(turn > 0);
        for (qsizetype i = 1; i <= turn; ++i) QVERIFY2(seen[i] > seen[i - 1], qPrintable(QString::number(seen[i])));
        for (qsizetype i = turn + 1; i < seen.size(); ++i) QVERIFY2(seen[i] < seen[i - 1], qPrintable(QString::number(seen[i])));
        // A first value below 0.9 shows the rise started near 0.25. Had it restarted from the
        // earlier end point, 1.0, the first step would already be above 0.9.
        QVERIFY(seen.first() < 0.9);
        QCOMPARE(seen.last(), 0.1);
    }

    // At a quarter of the time, EaseOut must be more than 0.1 ahead of linear. Both curves must
    // still end exactly at 1.0 at full progress.
    void easeOutStartsFasterThanLinear() {
        const QEasingCurve easeOut = SheetController::easingFor(SheetController::Curve::EaseOut);
        const QEasingCurve linear = SheetController::easingFor(SheetController::Curve::Linear);
        QCOMPARE(easeOut.valueForProgress(1.0), 1.0);
        QVERIFY(easeOut.valueForProgress(0.25) > linear.valueForProgress(0.25) + 0.1);
    }

    // setSize acts as a drag here. It must stop the long animation at once, and the 60 ms wait
    // shows no later timer step overwrites 0.3.
    void dragStopsARunningAnimation() {
        SheetController sheet;
        sheet.animateTo(1.0, 5000);
        QTest::qWait(30);
        sheet.setSize(0.3);
        QVERIFY(!sheet.isAnimating());
        QTest::qWait(60);
        QCOMPARE(sheet.size(), 0.3);
    }

    // The second call must cancel the 5-second run. Otherwise isAnimating would stay true past
    // QTRY's default timeout and the size would head back toward 1.0.
    void newAnimationReplacesTheRunningOne() {
        SheetController sheet;
        sheet.animateTo(1.0, 5000);
        sheet.animateTo(0.4, 50, SheetController::Curve::EaseOut);
        QTRY_VERIFY(!sheet.isAnimating());
        QCOMPARE(sheet.size(), 0.4);
    }

    // Zero duration sets the clamped target immediately (5.0 becomes 1.0), sends one change and
    // leaves no animation running.
    void zeroDurationJumps() {
        SheetController sheet;
        QSignalSpy changes(&sheet, &SheetController::sizeChanged);
        sheet.animateTo(5.0, 0);
        QCOMPARE(sheet.size(), 1.0);
        QCOMPARE(changes.count(), 1);
        QVERIFY(!sheet.isAnimating());
    }

    // Sizes up to and including 0.25 open the sheet to 1.0; anything above collapses it to 0.1. So
    // 0.25 opens, 0.26 collapses, and NaN also collapses.
    void handleTap_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("target");
        QTest::newRow("collapsed opens fully") << 0.1 << 1.0;
        QTest::newRow("a quarter exactly opens fully") << 0.25 << 1.0;
        QTest::newRow("just over a quarter collapses") << 0.26 << 0.1;
        QTest::newRow("middle collapses") << 0.4 << 0.1;
        QTest::newRow("full collapses") << 1.0 << 0.1;
        QTest::newRow("unknown size collapses") << kNaN << 0.1;
    }
    void handleTap() {
        QFETCH(double, size);
        QFETCH(double, target);
        QCOMPARE(handleTapTarget(size), target);
    }

    // A positive velocity means a downward fling. To close, the fling must be faster than 300 and
    // start outside the zone from 0.2 to 0.5, both ends included. An upward fling never closes.
    void flingClose_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");  // -1: no fling close
        QTest::newRow("fast down from low") << 0.15 << 301.0 << 0.1;
        QTest::newRow("fast down from high") << 0.6 << 800.0 << 0.1;
        QTest::newRow("300 exactly is not fast") << 0.6 << 300.0 << -1.0;
        QTest::newRow("middle zone is left to snapping") << 0.3 << 900.0 << -1.0;
        QTest::newRow("0.2 is inside the middle zone") << 0.2 << 900.0 << -1.0;
        QTest::newRow("0.5 is inside the middle zone") << 0.5 << 900.0 << -1.0;
        QTest::newRow("upward never closes") << 0.9 << -900.0 << -1.0;
    }
    void flingClose() {
        QFETCH(double, size);
        QFETCH(double, velocity);
        QFETCH(double, target);
        // value_or(-1.0) turns an empty optional into the row's -1.0, so rows with and without a
        // close target compare the same way.
        QCOMPARE(flingCloseTarget(size, velocity).value_or(-1.0), target);
    }

    // Snap sizes are 0.1, 0.4 and 1.0. At rest the nearest wins: 0.22 is 0.12 from 0.1 and 0.18
    // from 0.4, so it settles at 0.1. A fast flick goes to the next snap size in its direction, so
    // 0.39 flicked down reaches 0.1. A speed of 400 still counts as slow, so 0.6 settles at 0.4.
    void snapSettle_data() {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("velocity");
        QTest::addColumn<double>("target");
        QTest::newRow("rests near collapsed") << 0.22 << 0.0 << 0.1;
        QTest::newRow("rests near the middle") << 0.3 << 0.0 << 0.4;
        QTest::newRow("rests near full") << 0.75 << 0.0 << 1.0;
        QTest::newRow("flick up from collapsed stops at the middle") << 0.15 << -1200.0 << 0.4;
        QTest::newRow("flick up from the middle opens fully") << 0.45 << -1200.0 << 1.0;
        QTest::newRow("flick down from full stops at the middle") << 0.9 << 1200.0 << 0.4;
        QTest::newRow("flick down from the middle collapses") << 0.39 << 1200.0 << 0.1;
        QTest::newRow("slow movement takes the nearest") << 0.6 << 400.0 << 0.4;
    }
    void snapSettle() {
        QFETCH(double, size);
        QFETCH(double, velocity);
        QFETCH(double, target);
        QCOMPARE(snapSettleTarget(size, velocity), target);
    }

    // A tick fires when the size comes within 0.02 of 0.1, 0.4 or 1.0. Repeating the same size
    // does not tick again, while leaving the zone and coming back does. Sizes 0.25 and 0.7 never
    // tick.
    void snapTicks_data() {
        QTest::addColumn<QList<double>>("sizes");
        QTest::addColumn<QList<bool>>("ticks");
        QTest::newRow("resting at 0.4 ticks once") << QList<double>{0.3, 0.4, 0.4, 0.4} << QList<bool>{false, true, false, false};
        QTest::newRow("inside the zone, then on past 0.02")
            << QList<double>{0.385, 0.395, 0.41} << QList<bool>{true, false, true};
        QTest::newRow("leaving and coming back ticks again")
            << QList<double>{0.4, 0.37, 0.4} << QList<bool>{true, false, true};
        QTest::newRow("beyond 0.02 is outside the zone") << QList<double>{0.421, 0.379} << QList<bool>{false, false};
        QTest::newRow("every snap size ticks") << QList<double>{0.1, 0.25, 0.4, 0.7, 1.0}
                                               << QList<bool>{true, false, true, false, true};
        QTest::newRow("collapsing from full through the middle")
            << QList<double>{1.0, 0.99, 0.6, 0.41, 0.395, 0.2, 0.11, 0.1}
            << QList<bool>{true, false, false, true, false, false, true, false};
    }
    // Each step checks SnapTickRule's answer directly and also feeds SheetSnapTicker, whose tick
    // signal count must match the number of true rows.
    void snapTicks() {
        QFETCH(QList<double>, sizes);
        QFETCH(QList<bool>, ticks);
        SnapTickRule rule;
        SheetSnapTicker ticker;
        QSignalSpy tickSpy(&ticker, &SheetSnapTicker::tick);
        for (int i = 0; i < sizes.size(); ++i) {
            QVERIFY2(rule.onSizeChanged(sizes[i]) == ticks[i], qPrintable(QString("step %1 (size %2)").arg(i).arg(sizes[i])));
            ticker.sizeChanged(sizes[i]);
        }
        QCOMPARE(tickSpy.count(), static_cast<int>(ticks.count(true)));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, whose event loop drives the
// animation timers.
QTEST_GUILESS_MAIN(SheetControllerTest)
#include "sheet_controller_test.moc"
