// The window's size, position and maximised state from one run to the next:
// where a stored rectangle lands on today's screens, the file (kept whole or
// not used at all), and following a real window through moves and maximising.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "log_capture.h"
#include "platform/window_placement.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;

// Registering both types with the meta-type system is what lets QTest::addColumn and QFETCH carry
// them as data-table columns.
Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(hueloom::app::WindowPlacementRecord)

namespace {
// The laptop screen sits at the origin, and the two monitors touch it on the right (from x = 1280)
// and on the left (from x = -1920 up to 0). That lets rows test a shared edge and negative
// coordinates.
const QRect kLaptop(0, 0, 1280, 800);
const QRect kMonitorRightOfIt(1280, 0, 1920, 1080);
const QRect kMonitorLeftOfIt(-1920, 0, 1920, 1080);
// fitOnScreens grows smaller rectangles to this size, and the live-window test sets it as the
// QWindow's minimum too.
const QSize kMinimum(720, 520);
}  // namespace

// Each slot with a _data twin runs once per row of that twin. All files are made inside one
// temporary folder that lives as long as the test object.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    int files_ = 0;
    // Each call names a new numbered subfolder (config1, config2, …), so no test sees another's
    // file. The subfolder itself is not created here, which savedPlacementIsReadBack relies on.
    QString freshFile() { return dir_.filePath(QStringLiteral("config%1/window.json").arg(++files_)); }

    // The parent folders are made first because freshFile's folder does not exist yet. The result
    // is false if the file cannot be opened or fewer bytes are written than given.
    static bool writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

private slots:
    void storedRectangleOnTodaysScreens_data() {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<std::optional<QRect>>("placed");
        const QList<QRect> laptop{kLaptop};
        const QList<QRect> both{kLaptop, kMonitorRightOfIt};
        QTest::newRow("inside the screen: as it was")
            << QRect(40, 30, 900, 600) << laptop << std::optional<QRect>(QRect(40, 30, 900, 600));
        // Only the size changes: 300 × 200 becomes the 720 × 520 minimum, and the top-left corner
        // stays at (40, 30).
        QTest::newRow("smaller than the minimum: grown")
            << QRect(40, 30, 300, 200) << laptop << std::optional<QRect>(QRect(40, 30, 720, 520));
        // 2500 × 1400 is cut down to the laptop's 1280 × 800 and placed at its corner.
        QTest::newRow("larger than the screen: shrunk to it")
            << QRect(0, 0, 2500, 1400) << laptop << std::optional<QRect>(kLaptop);
        // The size is kept and the rectangle is pushed back inside: x becomes 1280 − 800 = 480 and
        // y becomes 800 − 600 = 200.
        QTest::newRow("hanging off the bottom right: moved in")
            << QRect(1000, 600, 800, 600) << laptop << std::optional<QRect>(QRect(480, 200, 800, 600));
        QTest::newRow("hanging off the top left: moved in")
            << QRect(-100, -50, 800, 600) << laptop << std::optional<QRect>(QRect(0, 0, 800, 600));
        QTest::newRow("on the second monitor: stays there")
            << QRect(1500, 100, 1000, 700) << both << std::optional<QRect>(QRect(1500, 100, 1000, 700));
        // The rectangle spans x 1200–2200: 80 px on the laptop and 920 px on the monitor. It is
        // moved onto the monitor, so its left edge lands at 1280.
        QTest::newRow("mostly on the second monitor: goes onto it")
            << QRect(1200, 100, 1000, 700) << both << std::optional<QRect>(QRect(1280, 100, 1000, 700));
        QTest::newRow("on a monitor left of the main one")
            << QRect(-1800, 50, 1000, 700) << QList<QRect>{kMonitorLeftOfIt, kLaptop}
            << std::optional<QRect>(QRect(-1800, 50, 1000, 700));
        // With the monitor gone, the rectangle lies wholly off the remaining screen. No value
        // comes back, which leaves the caller to use its default place.
        QTest::newRow("its monitor was unplugged: the default place")
            << QRect(1500, 100, 1000, 700) << laptop << std::optional<QRect>();
        QTest::newRow("no screen at all") << QRect(40, 30, 900, 600) << QList<QRect>{} << std::optional<QRect>();
    }
    void storedRectangleOnTodaysScreens() {
        QFETCH(QRect, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(std::optional<QRect>, placed);
        // QCOMPARE returns from the slot on a mismatch, so *result is only read on the next line
        // when both sides hold a value.
        const std::optional<QRect> result = WindowPlacement::fitOnScreens(stored, kMinimum, screens);
        QCOMPARE(result.has_value(), placed.has_value());
        if (placed) QCOMPARE(*result, *placed);
    }

    void savedPlacementIsReadBack_data() {
        QTest::addColumn<WindowPlacementRecord>("record");
        QTest::newRow("normal") << WindowPlacementRecord{QRect(40, 30, 900, 600), false};
        // The negative x checks that coordinates left of the main screen survive the file round
        // trip.
        QTest::newRow("maximised, with the rectangle to go back to")
            << WindowPlacementRecord{QRect(-1800, 50, 1000, 700), true};
    }
    void savedPlacementIsReadBack() {
        QFETCH(WindowPlacementRecord, record);
        const QString path = freshFile();  // its folder does not exist yet
        // Saving and loading use two separate WindowPlacement objects, so the record read back
        // must come through the file on disk.
        QVERIFY(WindowPlacement(path).save(record));
        const std::optional<WindowPlacementRecord> read = WindowPlacement(path).load();
        QVERIFY(read.has_value());
        QCOMPARE(read->normalGeometry, record.normalGeometry);
        QCOMPARE(read->maximized, record.maximized);
    }

    void aFileThatIsNoPlacementIsNotUsed_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("not JSON") << QByteArray("x=40 y=30");
        QTest::newRow("cut short") << QByteArray("{\"x\": 40, \"y\": 30, \"wid");
        QTest::newRow("a list") << QByteArray("[40, 30, 900, 600]");
        QTest::newRow("a size missing") << QByteArray("{\"x\": 40, \"y\": 30, \"width\": 900}");
        QTest::newRow("a size as text") << QByteArray("{\"x\": 40, \"y\": 30, \"width\": \"900\", \"height\": 600}");
        // Every row is a file that exists but does not describe a usable placement: text that is
        // not JSON, JSON cut short, an array instead of an object, a missing field, a field of the
        // wrong type, or a zero width.
        QTest::newRow("no area") << QByteArray("{\"x\": 40, \"y\": 30, \"width\": 0, \"height\": 600}");
    }
    void aFileThatIsNoPlacementIsNotUsed() {
        QFETCH(QByteArray, contents);
        LogCapture log;
        const QString path = freshFile();
        QVERIFY(writeFile(path, contents));
        QVERIFY(!WindowPlacement(path).load().has_value());
        QVERIFY(log.contains(QStringLiteral("WindowPlacement: ignoring")));
    }

    // A missing file is treated differently from a broken one: it gives no placement and adds no
    // log line at all.
    void noFileIsNoPlacementAndNoComplaint() {
        LogCapture log;
        QVERIFY(!WindowPlacement(freshFile()).load().has_value());
        QVERIFY(log.lines().isEmpty());
    }

    // A folder where the file should be: nothing written, the reason logged.
    void aPlacementThatCannotBeWrittenIsLogged() {
        LogCapture log;
        const QString path = freshFile();
        // A folder is made at the file's own path, so opening that path for writing fails.
        QVERIFY(QDir().mkpath(path));
        QVERIFY(!WindowPlacement(path).save({QRect(0, 0, 800, 600), false}));
        QVERIFY(log.contains(QStringLiteral("WindowPlacement: cannot write")));
    }

    void aWindowIsPlacedAndFollowed() {
        const QString path = freshFile();
        // All rectangles below are placed relative to the primary screen's available area, so they
        // fit on whatever platform runs the test.
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // Sizes that fit the platform's screen (800 × 600 offscreen) as they are.
        if (available.width() < 800 || available.height() < 600) QSKIP("the screen is smaller than the test's window");
        // 730 × 530 is above the 720 × 520 minimum and below 800 × 600, so fitting should leave it
        // unchanged. That is what lets the exact comparison after restore hold.
        const QRect stored(available.topLeft() + QPoint(20, 10), QSize(730, 530));
        QVERIFY(WindowPlacement(path).save({stored, false}));

        QWindow window;
        window.setMinimumSize(kMinimum);
        // The window starts at another size, so the comparison after restore proves the stored
        // rectangle replaced it.
        window.resize(1200, 760);
        WindowPlacement placement(path);
        // The returned flag follows the stored maximised state: false for this normal record, and
        // true at the next start below.
        QVERIFY(!placement.restore(window));
        QCOMPARE(window.geometry(), stored);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Moved and resized by the painter: that is the normal rectangle now.
        const QRect moved(available.topLeft() + QPoint(30, 20), QSize(740, 540));
        window.setGeometry(moved);
        // The platform applies geometry asynchronously, so QTRY_COMPARE polls until it shows the
        // new rectangle.
        QTRY_COMPARE(window.geometry(), moved);
        // Waiting kSettleMs plus 100 ms spare gives the placement time to take in the change
        // before current() is read.
        QTest::qWait(WindowPlacement::kSettleMs + 100);
        QCOMPARE(placement.current(), (WindowPlacementRecord{moved, false}));

        // Maximising resizes the window before its state says so; that size
        // is not kept as the one to go back to.
        window.setGeometry(available);
        // The geometry is set before the state, matching the order the comment above describes.
        // current() must still report the earlier normal rectangle.
        window.setWindowStates(Qt::WindowMaximized);
        QTest::qWait(WindowPlacement::kSettleMs + 100);
        QCOMPARE(placement.current(), (WindowPlacementRecord{moved, true}));
        // The maximised record goes to the same path, so the object built below reads it.
        QVERIFY(placement.save(placement.current()));

        // The next start: maximised, over the rectangle to go back to.
        QWindow next;
        next.setMinimumSize(kMinimum);
        WindowPlacement again(path);
        QVERIFY(again.restore(next));
        // The window was restored maximised, yet its geometry is the normal rectangle from before
        // maximising.
        QCOMPARE(next.geometry(), moved);
    }
};

// QTEST_MAIN creates the application object that primaryScreen() and QWindow need, then runs every
// private slot.
QTEST_MAIN(WindowPlacementTest)
#include "window_placement_test.moc"
