// The main screen's view model on a real preferences file, a real picture on
// disk, the shipped network weights and a generation cache in a temporary
// folder: loading, the pick flow, generation, settings, layout and panels.
#include <QGuiApplication>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "common/task_pool.h"
#include "palette_mixer/color_records.h"
#include "palette_mixer/conversions.h"
#include "palette_mixer/recipe_pick.h"
#include "screens/color_picker_view_model.h"
#include "screens/sheet_controller.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/update_service.h"
#include "services/web_service_config.h"
#include <QNetworkAccessManager>

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;


namespace {

// The fixture picture: four vertical bands of flat colour, 500 pixels each.
constexpr int kPictureWidth = 2000;
// One scene unit of the fitted view is two picture pixels, because readyViewModel draws this 2000
// × 1000 picture into a 1000 × 500 rectangle; bandCentre and the pixel-mapping rows depend on that
// ratio.
constexpr int kPictureHeight = 1000;
constexpr int kBandWidth = 500;
// Band order is fixed: tests compare sampled colours against these exact entries by index, for
// example band 2 under the view's centre and band 3 turning white under the notan filter.
const QColor kBands[] = {QColor(196, 140, 110), QColor(70, 110, 60), QColor(60, 80, 150), QColor(230, 225, 210)};

// Records the background work the view model starts, with the thread it ran
// on. While `holdGeneration` is set, a generation's worker waits in
// "generate" until release().
struct WorkLog {
    // Guards kinds, threads and holdGeneration; pickDelayMs is atomic so it can be set without
    // taking this lock.
    std::mutex mutex;
    // Signalled by release(); generation workers blocked in record() wait on it until
    // holdGeneration is false.
    std::condition_variable released;
    // kinds and threads are appended together under the lock, so entry i of each describes the
    // same piece of work.
    QStringList kinds;
    QList<QThread*> threads;
    bool holdGeneration = false;
    std::atomic<int> pickDelayMs{0};  // the next recipe pick sleeps this long once

    // Appends the kind and thread before any hold, so count("generate") already reads 1 while that
    // worker is still blocked. The condition wait gives up the mutex while blocked, so other
    // records, count() and anyOn() keep working meanwhile.
    void record(const char* kind) {
        {
            std::unique_lock lock(mutex);
            kinds.append(QString::fromLatin1(kind));
            threads.append(QThread::currentThread());
            // The predicate makes the wait end at once if release() ran first, and it absorbs
            // spurious wakeups.
            if (QByteArray(kind) == "generate") released.wait(lock, [this] { return !holdGeneration; });
        }
        // The sleep runs after the lock is dropped, so a slow pick blocks no other record.
        // exchange(0) makes the delay one-shot: with 400 set, the first pick sleeps 400 ms and the
        // next one sleeps 0.
        if (QByteArray(kind) == "pick") {
            const int delay = pickDelayMs.exchange(0);
            if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        }
    }
    void hold() {
        std::lock_guard lock(mutex);
        holdGeneration = true;
    }
    // Clears the flag under the lock and then notifies outside it, so every held generation wakes
    // and sees the flag false. cleanup() calls this even when nothing is held, which is harmless.
    void release() {
        {
            std::lock_guard lock(mutex);
            holdGeneration = false;
        }
        released.notify_all();
    }
    int count(const QString& kind) {
        std::lock_guard lock(mutex);
        return static_cast<int>(kinds.count(kind));
    }
    // Tests pass the interface thread, so a false answer shows that every recorded piece of work
    // ran on some other thread.
    bool anyOn(QThread* thread) {
        std::lock_guard lock(mutex);
        return threads.contains(thread);
    }
};

// Converts both colours to Lab and measures them with the OkLab distance; tests compare it against
// small thresholds such as 0.05 or against each other.
double deltaE(const QColor& a, const QColor& b) {
    const auto lab = [](const QColor& c) { return pm::rgbToLab(pm::RgbColor{c.red(), c.green(), c.blue()}); };
    return pm::deltaEOkLabFromLab(lab(a), lab(b));
}

// Returns an invalid QColor when there are no matches yet. Otherwise it reads the match at the
// selected index and parses its hex string, so selectedIndex must lie inside the matches.
QColor bestMixColor(const ColorPickerViewModel& vm) {
    const auto& matches = vm.recipes()->matches();
    if (!matches || matches->empty()) return {};
    const auto rgb = pm::RgbColor::fromHex((*matches)[static_cast<std::size_t>(vm.recipes()->selectedIndex())].mixedColor.hex);
    return QColor(rgb.r, rgb.g, rgb.b);
}

}  // namespace

// dir_ and the picture are made once for the whole class, while init() gives each test function a
// fresh preferences file, cache folder and work log.
class ColorPickerTest : public QObject {
    Q_OBJECT

private:
    // Holds the picture, preferences.json and the cache folder; it is removed only when the test
    // object is destroyed.
    QTemporaryDir dir_;
    QString picturePath_;
    // View models get only a raw pointer to this store, so it has to outlive each view model;
    // every test's view model is a local that is destroyed before init() replaces the store.
    std::unique_ptr<PreferencesStore> store_;
    // Shared because each observer lambda keeps its own copy: background work that reports late
    // still writes into a live log after init() has replaced this member.
    std::shared_ptr<WorkLog> work_;

    QString prefsPath() const { return dir_.filePath(QStringLiteral("preferences.json")); }
    QString cacheDir() const { return dir_.filePath(QStringLiteral("cache")); }

    // Every dependency except the timings is fixed; the weights loader and update service stay at
    // their defaults here, and the tests that need them build their own dependencies.
    std::unique_ptr<ColorPickerViewModel> makeViewModel(ColorPickerTimings timings = fastTimings()) {
        auto vm = std::make_unique<ColorPickerViewModel>();
        ColorPickerDependencies deps;
        deps.preferences = store_.get();
        deps.cacheDirectory = cacheDir();
        auto work = work_;
        // Each background task the view model starts reports its kind through this hook, which is
        // what count() and anyOn() later read.
        deps.backgroundWorkObserver = [work](const char* kind) { work->record(kind); };
        deps.timings = timings;
        vm->setDependencies(std::move(deps));
        return vm;
    }

    // Shortens the pan-end debounce and the first-generation wait to 20 ms, so the QTRY waits and
    // the 50 to 100 ms pauses in the tests cover them.
    static ColorPickerTimings fastTimings() {
        ColorPickerTimings timings;
        timings.panEndDebounceMs = 20;
        timings.firstGenerationWaitMs = 20;
        return timings;
    }

    // A view model with the fixture picture restored, its mixes generated and
    // the picture drawn 1000 × 500 at the scene's origin in a landscape window.
    std::unique_ptr<ColorPickerViewModel> readyViewModel() {
        // The path is stored before initState(), so the view model finds it and restores the
        // picture on start.
        store_->setString(prefs::kLastImagePath, picturePath_);
        auto vm = makeViewModel();
        vm->initState();
        // Layout and viewport sizes are set only once the picture and mixes are there.
        waitUntilReady(*vm);
        // 1000 wide by 800 high counts as landscape: the layout test shows a square window is
        // already landscape, so there is a side panel rather than a sheet.
        vm->panels()->setLayoutSize(1000, 800, 0);
        vm->viewport()->setViewerSize(1000, 800);
        // The 2000 × 1000 picture is drawn at half size from the scene's origin, so scene (x, y)
        // covers pixel (2x, 2y).
        vm->viewport()->setImageRect(QRectF(0, 0, 1000, 500));
        return vm;
    }

    // Two steps: decoding the picture, then the first palette generation, which is given the
    // longer timeout.
    static void waitUntilReady(ColorPickerViewModel& vm) {
        QTRY_VERIFY_WITH_TIMEOUT(vm.viewport()->hasImage(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(vm.palette()->mixCount() > 0, 60000);
    }

    // Scene point of a band's middle: band 1 gives ((500 + 250) / 2, 250) = (375, 250), which is
    // pixel (750, 500).
    static QPointF bandCentre(int band) { return QPointF((band * kBandWidth + kBandWidth / 2) / 2.0, 250); }

private slots:
    // Runs once before all tests: writes the four-band picture that every restored or dropped
    // image uses.
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // RGB32 stores the exact colours, and saving as PNG keeps them lossless, so sampled pixels
        // compare equal to kBands.
        QImage picture(kPictureWidth, kPictureHeight, QImage::Format_RGB32);
        for (int band = 0; band < 4; ++band) {
            for (int y = 0; y < kPictureHeight; ++y) {
                for (int x = band * kBandWidth; x < (band + 1) * kBandWidth; ++x) {
                    picture.setPixelColor(x, y, kBands[band]);
                }
            }
        }
        picturePath_ = dir_.filePath(QStringLiteral("bands.png"));
        QVERIFY(picture.save(picturePath_));
    }

    // Deleting the preferences file and the cache gives each test a first start; the cache test
    // needs an empty folder to see the first generation.
    void init() {
        QFile::remove(prefsPath());
        QDir(cacheDir()).removeRecursively();
        store_ = std::make_unique<PreferencesStore>(prefsPath());
        // A new log makes counts start at zero for each test.
        work_ = std::make_shared<WorkLog>();
    }

    void cleanup() {
        work_->release();  // a failed check may have left a generation held
        // Late answers of background work must not outlive the test's objects.
        hueloom::TaskPool::shared().waitUntilIdle();
        // Delivers queued results from finished tasks now, while the test's objects still exist.
        QCoreApplication::processEvents();
    }

    // With no stored preferences, each setting shows its default, and the first palette is
    // generated on a worker thread behind the overlay.
    void firstStartUsesDefaultsAndGeneratesOffTheInterfaceThread() {
        auto vm = makeViewModel();
        QSignalSpy generation(vm->palette(), &PaletteSession::generationChanged);
        bool overlaySeen = false;
        // The overlay may show and hide between two QTRY polls, so this sticky flag records that
        // it was ever visible.
        connect(vm->palette(), &PaletteSession::generationChanged, this,
                [&] { overlaySeen = overlaySeen || vm->palette()->generationOverlayVisible(); });
        vm->initState();

        QCOMPARE(vm->palette()->selectedPaletteId(), QStringLiteral("zorn"));
        QCOMPARE(vm->settings()->samplingRadius(), 1);
        QCOMPARE(vm->settings()->posterizationEnabled(), false);
        QCOMPARE(vm->settings()->posterizationLevel(), 8);
        QCOMPARE(vm->settings()->paintRangeEnabled(), false);
        QCOMPARE(vm->settings()->fleshFocusEnabled(), false);
        QCOMPARE(vm->settings()->landscapeFocusEnabled(), false);
        QCOMPARE(vm->settings()->qualityDisplayModeName(), QStringLiteral("stars"));
        QCOMPARE(vm->settings()->showAiButtons(), true);
        QCOMPARE(vm->viewport()->hasImage(), false);

        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0, 60000);
        QVERIFY(overlaySeen);
        QCOMPARE(vm->palette()->generationOverlayVisible(), false);
        QVERIFY(vm->palette()->initialGenerationDone());
        // Exactly one generation for the default palette; the cache file for it is written to the
        // cache folder.
        QCOMPARE(work_->count(QStringLiteral("generate")), 1);
        QVERIFY(!work_->anyOn(QThread::currentThread()));
        QVERIFY(QDir(cacheDir()).entryList(QDir::Files).contains(QStringLiteral("palette_cache_zorn.json")));
    }

    // Rows pair a stored value with the value the screen uses: levels 1 and 40 come out as 2 and
    // 16, level 5 is kept, and an unknown palette id falls back to "zorn".
    void storedSettingsAreReadAndClamped_data() {
        QTest::addColumn<qint64>("storedLevel");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("storedPalette");
        QTest::addColumn<QString>("palette");
        QTest::newRow("level 1 is used as 2") << qint64(1) << 2 << "limited" << "limited";
        QTest::newRow("level 40 is used as 16") << qint64(40) << 16 << "earth" << "earth";
        QTest::newRow("unknown palette id selects Zorn") << qint64(5) << 5 << "custom_123" << "zorn";
    }
    void storedSettingsAreReadAndClamped() {
        QFETCH(qint64, storedLevel);
        QFETCH(int, level);
        QFETCH(QString, storedPalette);
        QFETCH(QString, palette);
        store_->setInt(prefs::kPosterizationLevel, storedLevel);
        store_->setString(prefs::kSelectedPaletteId, storedPalette);
        // A radius of 10, the emoji display mode and hidden AI buttons are the same in every row
        // and are expected back unchanged.
        store_->setInt(prefs::kSamplingRadius, 10);
        store_->setString(prefs::kQualityDisplayMode, QStringLiteral("emoji"));
        store_->setBool(prefs::kShowAiButtons, false);
        auto vm = makeViewModel();
        vm->initState();
        QCOMPARE(vm->settings()->posterizationLevel(), level);
        QCOMPARE(vm->palette()->selectedPaletteId(), palette);
        QCOMPARE(vm->settings()->samplingRadius(), 10);
        QCOMPARE(vm->settings()->qualityDisplayModeName(), QStringLiteral("emoji"));
        QCOMPARE(vm->settings()->showAiButtons(), false);
    }

    // A first screen fills the cache; a second screen then reads it, so its mixes arrive with no
    // overlay and no second generation.
    void cachedPaletteOpensWithoutTheOverlay() {
        {
            auto first = makeViewModel();
            first->initState();
            QTRY_VERIFY_WITH_TIMEOUT(first->palette()->mixCount() > 0, 60000);
        }
        // The first view model is gone, and waiting for the pool lets any of its remaining work,
        // such as the cache write, finish before the second screen reads the folder.
        hueloom::TaskPool::shared().waitUntilIdle();
        auto vm = makeViewModel();
        bool overlaySeen = false;
        connect(vm->palette(), &PaletteSession::generationChanged, this,
                [&] { overlaySeen = overlaySeen || vm->palette()->generationOverlayVisible(); });
        vm->initState();
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0, 20000);
        QVERIFY(!overlaySeen);
        QCOMPARE(work_->count(QStringLiteral("generate")), 1);  // only the first screen generated

        // Other include switches make another signature: the cache misses.
        vm->palette()->setIncludeQuaternary(false);
        // The cache miss is visible as the overlay appearing, and then as a second generation
        // entry in the work log.
        QTRY_VERIFY_WITH_TIMEOUT(overlaySeen, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(work_->count(QStringLiteral("generate")), 2, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->palette()->generationOverlayVisible(), 60000);
    }

    // The generation waits in its worker without holding any other: the
    // picture is decoded meanwhile, and the palette follows once it goes on.
    void thePictureOpensWhileThePaletteIsStillGenerated() {
        // The held generation occupies one pool worker; decoding the picture needs another, or
        // this test would wait forever.
        if (hueloom::TaskPool::shared().workerCount() < 2) QSKIP("needs two pool workers: one is held");
        store_->setString(prefs::kLastImagePath, picturePath_);
        // Held before initState(), so the first generation blocks inside record("generate").
        work_->hold();
        auto vm = makeViewModel();
        vm->initState();
        // The count reaches 1 while the worker is still blocked, because record() appends before
        // it waits.
        QTRY_COMPARE_WITH_TIMEOUT(work_->count(QStringLiteral("generate")), 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(vm->viewport()->hasImage(), 20000);
        QCOMPARE(vm->viewport()->imageSize(), QSize(kPictureWidth, kPictureHeight));
        // Until the generation goes on, the overlay stays up and there are no mixes, even though
        // the picture is already shown.
        QVERIFY(vm->palette()->generationOverlayVisible());
        QCOMPARE(vm->palette()->mixCount(), 0);
        // Lets the held worker finish; the mixes then arrive and the overlay hides.
        work_->release();
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->palette()->generationOverlayVisible(), 20000);
    }

    void restoredImageIsDecodedOffTheInterfaceThread() {
        auto vm = readyViewModel();
        QCOMPARE(vm->viewport()->imageSize(), QSize(kPictureWidth, kPictureHeight));
        // Pixel (10, 10) lies in band 0, so the display image holds the file's own colours at this
        // point.
        QCOMPARE(vm->viewport()->displayImage().pixelColor(10, 10), kBands[0]);
        // Exactly one decode for the one restored path.
        QCOMPARE(work_->count(QStringLiteral("decode")), 1);
        QVERIFY(!work_->anyOn(QThread::currentThread()));
    }

    void aMissingLastImageIsForgotten() {
        store_->setString(prefs::kLastImagePath, dir_.filePath(QStringLiteral("deleted.jpg")));
        auto vm = makeViewModel();
        vm->initState();
        // Polled because the stored path is removed only after the background load has failed.
        QTRY_VERIFY_WITH_TIMEOUT(!store_->contains(prefs::kLastImagePath), 20000);
        QVERIFY(!vm->viewport()->hasImage());
        // Reopened from the file: the removal reached the disk.
        QVERIFY(!PreferencesStore(prefsPath()).contains(prefs::kLastImagePath));
    }

    void aBrokenDroppedFileIsReportedAndKeepsThePicture() {
        auto vm = readyViewModel();
        const QString broken = dir_.filePath(QStringLiteral("broken.png"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file begins like a PNG but carries no image data, so opening it fails.
        file.write("\x89PNG\r\n\x1a\nnot really");
        file.close();
        QSignalSpy notices(vm.get(), &ColorPickerViewModel::noticeRequested);
        vm->loadDroppedImage(QUrl::fromLocalFile(broken));
        QTRY_COMPARE_WITH_TIMEOUT(notices.count(), 1, 20000);
        // The notice text starts with this fixed prefix; what follows it is not checked.
        QVERIFY(notices.first().first().toString().startsWith(QStringLiteral("Could not open the image: ")));
        QVERIFY(!vm->isLoadingImage());
        QCOMPARE(vm->viewport()->imageSize(), QSize(kPictureWidth, kPictureHeight));
        // The failed drop leaves the stored last path on the fixture picture.
        QCOMPARE(store_->getString(prefs::kLastImagePath), std::optional<QString>(picturePath_));
    }

    // The expected pixel is a QVariant so an empty one can stand for a point that maps to no
    // pixel.
    void pointsMapToThePixelUnderThem_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QPointF>("pan");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QVariant>("pixel");
        const QVariant none;
        // Scene (999.9, 10) times 2 is (1999.8, 20); it truncates to pixel (1999, 20), the last
        // column.
        QTest::newRow("last sliver of the picture") << 1.0 << QPointF() << QPointF(999.9, 10) << QVariant(QPoint(1999, 20));
        QTest::newRow("origin") << 1.0 << QPointF() << QPointF(0, 0) << QVariant(QPoint(0, 0));
        // x = 1000 becomes pixel 2000, one past the last column, so the picture's right and bottom
        // edges are excluded.
        QTest::newRow("right edge picks nothing") << 1.0 << QPointF() << QPointF(1000, 10) << none;
        QTest::newRow("bottom edge picks nothing") << 1.0 << QPointF() << QPointF(10, 500) << none;
        QTest::newRow("left of the picture") << 1.0 << QPointF() << QPointF(-0.1, 10) << none;
        // 0.9 scene units are 1.8 pixels: the pixel under the pointer is 1, not the nearer 2.
        QTest::newRow("right half of a pixel stays on it") << 1.0 << QPointF() << QPointF(0.9, 0.9) << QVariant(QPoint(1, 1));
        // Zoom 2 about the origin: view (400, 200) is scene (200, 100), which is pixel (400, 200).
        QTest::newRow("zoomed twice") << 2.0 << QPointF() << QPointF(400, 200) << QVariant(QPoint(400, 200));
        // Pan (100, -50): view (500, 100) is scene (400, 150), which is pixel (800, 300).
        QTest::newRow("panned") << 1.0 << QPointF(100, -50) << QPointF(500, 100) << QVariant(QPoint(800, 300));
    }
    void pointsMapToThePixelUnderThem() {
        QFETCH(double, zoom);
        QFETCH(QPointF, pan);
        QFETCH(QPointF, point);
        QFETCH(QVariant, pixel);
        auto vm = readyViewModel();
        // Zoom first, then pan, in the same order the data rows assume.
        vm->viewport()->zoomAt(zoom, QPointF(0, 0));
        vm->viewport()->panBy(pan.x(), pan.y());
        const auto got = vm->viewport()->imagePixelAt(point);
        // Turns the optional into a QVariant so both the present and the absent cases compare with
        // one QCOMPARE.
        QCOMPARE(got ? QVariant(*got) : QVariant(), pixel);
    }

    void aTapShowsTheRecipeOfThePatch() {
        auto vm = readyViewModel();
        vm->tapAt(bandCentre(0));
        // The target colour and the calculating flag are already set when tapAt returns; the
        // recipe list arrives later from a worker.
        QCOMPARE(vm->recipes()->targetColor(), kBands[0]);
        QVERIFY(vm->recipes()->isCalculating());
        QVERIFY(vm->panels()->recipePanelOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        QVERIFY(vm->recipes()->count() > 0);
        QVERIFY(vm->recipes()->errorMessage().isEmpty());
        // The shown recipe is the lowest score, and a tan the Zorn palette mixes well.
        const auto& matches = *vm->recipes()->matches();
        for (const auto& match : matches) {
            // No match scores below the selected one, so the selected match has the lowest score.
            QVERIFY(match.score >= matches[static_cast<std::size_t>(vm->recipes()->selectedIndex())].score);
        }
        // On failure the message shows the mixed colour's hex name.
        QVERIFY2(deltaE(bestMixColor(*vm), kBands[0]) < 0.05, qPrintable(bestMixColor(*vm).name()));
        // One tap, one pick, run off the interface thread.
        QVERIFY(work_->count(QStringLiteral("pick")) == 1);
        QVERIFY(!work_->anyOn(QThread::currentThread()));
        QCOMPARE(vm->recipes()->rowCount(), static_cast<int>(matches.size()));
        // The screen shows the engine's pick, the one the command line prints.
        const QColor picked = vm->recipes()->targetColor();
        // The engine is run directly on the same prepared mixes with both flags false; it must
        // give equal matches and the same selected index.
        const auto enginePick =
            pm::pickRecipes(pm::pickedColorTarget(pm::RgbColor{picked.red(), picked.green(), picked.blue()}),
                            *vm->palette()->preparedMixes(), false, false);
        QVERIFY(enginePick.matches == matches);
        QCOMPARE(static_cast<std::size_t>(vm->recipes()->selectedIndex()), enginePick.selectedIndex);
    }

    // The gamut wheel is offered once a colour is picked, cut at that
    // colour's lightness with the selected palette's paints, and worked out
    // again for a new pick and for another palette while it is open.
    void theGamutWheelFollowsThePickAndThePalette() {
        // The wheel cannot open before there is a pick: openWheel() is ignored while available()
        // is false.
        auto vm = readyViewModel();
        GamutWheelSession* wheel = vm->gamutWheel();
        QVERIFY(!wheel->available());
        wheel->openWheel();
        QVERIFY(!wheel->isOpen());

        // OkLab lightness of the picked colour, computed the same way as the wheel's, so the later
        // comparisons can be exact.
        const auto lightnessOf = [](const QColor& c) {
            return pm::labToOkLab(pm::pickedColorTarget(pm::RgbColor{c.red(), c.green(), c.blue()})).L;
        };
        const auto paletteCodes = [&] {
            std::vector<std::string> codes;
            for (const auto& paint : vm->palette()->preparedMixes()->paints()) codes.push_back(paint.code);
            return codes;
        };
        const auto wheelCodes = [&] {
            std::vector<std::string> codes;
            for (const auto& paint : wheel->wheel()->paints) codes.push_back(paint.code);
            return codes;
        };

        vm->tapAt(bandCentre(0));
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        QVERIFY(wheel->available());
        wheel->openWheel();
        QVERIFY(wheel->isOpen());
        QTRY_VERIFY_WITH_TIMEOUT(wheel->ready(), 20000);
        QVERIFY(!work_->anyOn(QThread::currentThread()));
        QCOMPARE(wheel->wheel()->picked.lightness, lightnessOf(kBands[0]));
        // The percentage is the rounded lightness times 100, for example 0.634 gives 63.
        QCOMPARE(wheel->lightnessPercent(), static_cast<int>(std::lround(lightnessOf(kBands[0]) * 100)));
        QVERIFY(wheelCodes() == paletteCodes());

        // Another pick while open: the wheel follows it.
        vm->tapAt(bandCentre(3));
        // Both conditions are polled together, because a new wheel is worked out in the background
        // after the tap.
        QTRY_VERIFY_WITH_TIMEOUT(wheel->ready() && wheel->wheel()->picked.lightness == lightnessOf(kBands[3]), 20000);

        // Another palette: its mixes arrive and the wheel carries its paints.
        const auto before = paletteCodes();
        // True for a known palette id.
        QVERIFY(vm->palette()->selectPalette(QStringLiteral("limited")));
        // The old palette's mixes already count above zero, so the wait also needs the paint codes
        // to change.
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0 && paletteCodes() != before, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(wheel->ready() && wheelCodes() == paletteCodes(), 20000);
        QCOMPARE(wheel->wheel()->picked.lightness, lightnessOf(kBands[3]));

        // Escape closes the wheel before anything under it.
        QVERIFY(vm->panels()->recipePanelOpen());
        // Returns true when it closed something; here that is the wheel, and the recipe panel
        // under it stays open.
        QVERIFY(vm->closeTopmost());
        QVERIFY(!wheel->isOpen());
        QVERIFY(vm->panels()->recipePanelOpen());
    }

    // A tap outside the picture sets no target, starts no calculation and opens no panel.
    void aTapBesideThePictureLeavesThePickAlone() {
        auto vm = readyViewModel();
        // y = 700 is below the picture's bottom at 500 but still inside the 800-high viewer.
        vm->tapAt(QPointF(500, 700));  // below the drawn picture
        QVERIFY(!vm->recipes()->hasTarget());
        QVERIFY(!vm->recipes()->isCalculating());
        QVERIFY(!vm->panels()->recipePanelOpen());
    }

    void twoQuickTapsShowOnlyTheSecond() {
        auto vm = readyViewModel();
        // The first refinement finishes well after the second one.
        work_->pickDelayMs = 400;
        vm->tapAt(bandCentre(2));
        vm->tapAt(bandCentre(0));
        QTRY_COMPARE_WITH_TIMEOUT(work_->count(QStringLiteral("pick")), 2, 20000);
        // Waiting for the pool and then briefly for the event loop lets the late first result
        // arrive before the checks.
        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(50);
        QCOMPARE(vm->recipes()->targetColor(), kBands[0]);
        QVERIFY(!vm->recipes()->isCalculating());
        const QColor shown = bestMixColor(*vm);
        // The shown mix must be nearer band 0 than band 2, so the late first result did not
        // replace it.
        QVERIFY2(deltaE(shown, kBands[0]) < deltaE(shown, kBands[2]), qPrintable(shown.name()));
    }

    void theCentreIsPickedOnceAfterTheFirstPan() {
        auto vm = readyViewModel();
        // The viewer's centre (500, 250) is pixel (1000, 500), the first column of band 2.
        vm->viewport()->setViewerSize(1000, 500);  // the centre (500, 250) lies in band 2
        vm->interactionStart();
        // A zero pan is enough; the pick comes from the interaction ending, after the 20 ms
        // debounce.
        vm->viewport()->panBy(0, 0);
        vm->interactionEnd();
        QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->hasTarget(), 5000);
        QCOMPARE(vm->recipes()->targetColor(), kBands[2]);
        QCOMPARE(vm->viewport()->pickedPosition(), QPointF(500, 250));
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);

        // Later pans move the marker with the picture but pick nothing new.
        QSignalSpy targets(vm->recipes(), &RecipeListModel::targetChanged);
        QSignalSpy calculations(vm->recipes(), &RecipeListModel::calculationChanged);
        const int picks = work_->count(QStringLiteral("pick"));
        vm->interactionStart();
        // Panning by -600 moves the marker from x 500 to -100 without a new pick.
        vm->viewport()->panBy(-600, 0);
        vm->interactionEnd();
        QTest::qWait(100);
        // Neither the target nor the calculation flag changes on the later pan.
        QCOMPARE(targets.count(), 0);
        QCOMPARE(calculations.count(), 0);
        QCOMPARE(work_->count(QStringLiteral("pick")), picks);
        QCOMPARE(vm->recipes()->targetColor(), kBands[2]);
        QCOMPARE(vm->viewport()->pickedPosition(), QPointF(-100, 250));
    }

    // A tap inside the debounce after a pan takes the place of the pending centre pick.
    void aTapDuringThePanDebounceCancelsTheCentrePick() {
        auto vm = readyViewModel();
        vm->interactionStart();
        vm->interactionEnd();
        vm->tapAt(bandCentre(1));
        // Longer than the 20 ms debounce, so a centre pick still pending would have replaced the
        // tapped one by now.
        QTest::qWait(100);
        QCOMPARE(vm->viewport()->pickedPosition(), bandCentre(1));
        QCOMPARE(vm->recipes()->targetColor(), kBands[1]);
    }

    void theMarkerFollowsPanAndZoom() {
        auto vm = readyViewModel();
        vm->tapAt(QPointF(100, 100));
        vm->viewport()->zoomAt(2.0, QPointF(0, 0));
        // Zoom 2 about the origin doubles view positions: (100, 100) becomes (200, 200); the pan
        // then adds (10, -20).
        QCOMPARE(vm->viewport()->pickedPosition(), QPointF(200, 200));
        vm->viewport()->panBy(10, -20);
        QCOMPARE(vm->viewport()->pickedPosition(), QPointF(210, 180));
        // Zoom factors far outside the range are clamped to kMaxZoom and kMinZoom.
        vm->viewport()->zoomAt(100, QPointF(0, 0));
        QCOMPARE(vm->viewport()->zoom(), ImageViewport::kMaxZoom);
        vm->viewport()->zoomAt(0.0001, QPointF(0, 0));
        QCOMPARE(vm->viewport()->zoom(), ImageViewport::kMinZoom);
    }

    // The window changes shape: the view fits the picture again (another
    // drawn rectangle) and the marker moves with the picked spot.
    void theMarkerStaysOnThePickedSpotWhenThePictureIsFittedAgain() {
        auto vm = readyViewModel();
        vm->tapAt(bandCentre(1));
        QCOMPARE(vm->viewport()->pickedPosition(), bandCentre(1));
        // The pick in picture pixels; it must survive the refit unchanged.
        const QPointF spot = *vm->viewport()->pickedImagePoint();
        // The zoom stays applied through the refit, and the expected position below goes through
        // sceneToView so it includes it.
        vm->viewport()->zoomAt(2.0, QPointF(100, 100));
        // A taller window: the picture now covers 1600 × 800, 300 cut off on each side.
        vm->panels()->setLayoutSize(1000, 800, 0);
        vm->viewport()->setViewerSize(1000, 800);
        vm->viewport()->setImageRect(QRectF(-300, 0, 1600, 800));
        // Pixel to new scene: band 1's centre pixel (750, 500) becomes (-300 + 750 / 2000 × 1600,
        // 500 / 1000 × 800) = (300, 400).
        const QPointF expected = vm->viewport()->sceneToView(QPointF(-300 + spot.x() / 2000 * 1600, spot.y() / 1000 * 800));
        QCOMPARE(vm->viewport()->pickedPosition(), expected);
        // The marker's point still samples the picked band.
        QCOMPARE(vm->viewport()->sampleAt(vm->viewport()->pickedPosition(), 1), std::optional<QColor>(kBands[1]));
        QCOMPARE(*vm->viewport()->pickedImagePoint(), spot);
    }

    // closeTopmost() returns whether it closed anything, so a false result means nothing was left
    // open.
    void escapeClosesWhatLiesOnTop() {
        auto vm = readyViewModel();
        // Landscape: the open side panel closes; nothing open, nothing to close.
        vm->panels()->toggleSettingsPanel();
        QVERIFY(vm->panels()->settingsPanelOpen());
        QVERIFY(vm->closeTopmost());
        QVERIFY(!vm->panels()->settingsPanelOpen());
        QVERIFY(!vm->closeTopmost());
        // Portrait: the tips close first, then the settings sheet, then the
        // recipe sheet collapses to its smallest size.
        vm->panels()->setLayoutSize(500, 1000, 0);
        // The recipe sheet is set to 0.4 first, so the last Escape has something to collapse.
        vm->sheetController()->setSize(0.4);
        vm->panels()->toggleSettingsPanel();
        vm->panels()->openTips();
        QVERIFY(vm->closeTopmost());
        QVERIFY(!vm->panels()->tipsSheetOpen());
        QVERIFY(vm->panels()->settingsSheetOpen());
        QVERIFY(vm->closeTopmost());
        QVERIFY(!vm->panels()->settingsSheetOpen());
        // Closing the settings sheet leaves the recipe sheet's size alone.
        QCOMPARE(vm->sheetController()->size(), 0.4);
        QVERIFY(vm->closeTopmost());
        // The collapse is animated, hence the polling.
        QTRY_COMPARE_WITH_TIMEOUT(vm->sheetController()->size(), SheetController::kMinSize, 5000);
        // A sheet already at its smallest size counts as nothing to close.
        QVERIFY(!vm->closeTopmost());
    }

    void keyboardZoomBeforeTheFirstPickPicksTheCentre() {
        auto vm = readyViewModel();
        vm->viewport()->setViewerSize(1000, 500);  // the centre (500, 250) lies in band 2
        vm->zoomIn();
        // One key zoom from 1.0 lands exactly on kKeyZoomStep.
        QCOMPARE(vm->viewport()->zoom(), ImageViewport::kKeyZoomStep);
        QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->hasTarget(), 5000);
        QCOMPARE(vm->recipes()->targetColor(), kBands[2]);
        vm->fitToWindow();
        // fitToWindow() returns zoom to 1.0 with no pan, so the marker is back at the viewer's
        // centre.
        QCOMPARE(vm->viewport()->zoom(), 1.0);
        QCOMPARE(vm->viewport()->pickedPosition(), QPointF(500, 250));
    }

    // Four times zoom is already too much: 4.0 hides the loupe and only lower zooms show it.
    void theLoupeShowsOnlyBelowFourTimesZoom_data() {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("shown");
        QTest::newRow("zoom 1") << 1.0 << true;
        QTest::newRow("zoom 2") << 2.0 << true;
        QTest::newRow("zoom 4") << 4.0 << false;
        QTest::newRow("zoom 6") << 6.0 << false;
    }
    void theLoupeShowsOnlyBelowFourTimesZoom() {
        QFETCH(double, zoom);
        QFETCH(bool, shown);
        auto vm = readyViewModel();
        vm->viewport()->zoomAt(zoom, QPointF(0, 0));
        vm->longPressStart(QPointF(50, 50));
        QCOMPARE(vm->viewport()->shouldShowMagnifier(), shown);
        vm->longPressEnd(QPointF(60, 60));
        QVERIFY(!vm->viewport()->shouldShowMagnifier());
        // Ending a long press picks the colour under the end point.
        QVERIFY(vm->recipes()->hasTarget());
    }

    void focusModesExcludeEachOther_data() {
        QTest::addColumn<bool>("fleshFirst");
        QTest::newRow("flesh, then landscape") << true;
        QTest::newRow("landscape, then flesh") << false;
    }
    // Switching one focus mode on turns the other off; the switch made last wins.
    void focusModesExcludeEachOther() {
        QFETCH(bool, fleshFirst);
        auto vm = readyViewModel();
        vm->tapAt(bandCentre(0));
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        const int refinements = work_->count(QStringLiteral("pick"));
        if (fleshFirst) {
            vm->settings()->setFleshFocusEnabled(true);
            vm->settings()->setLandscapeFocusEnabled(true);
        } else {
            vm->settings()->setLandscapeFocusEnabled(true);
            vm->settings()->setFleshFocusEnabled(true);
        }
        QCOMPARE(vm->settings()->fleshFocusEnabled(), !fleshFirst);
        QCOMPARE(vm->settings()->landscapeFocusEnabled(), fleshFirst);
        // The file is read again, so both flags were written to disk.
        const PreferencesStore reread(prefsPath());
        QCOMPARE(reread.getBool(prefs::kFleshFocusEnabled), std::optional<bool>(!fleshFirst));
        QCOMPARE(reread.getBool(prefs::kLandscapeFocusEnabled), std::optional<bool>(fleshFirst));
        // Each change recalculates the picked colour.
        QTRY_COMPARE_WITH_TIMEOUT(work_->count(QStringLiteral("pick")), refinements + 2, 20000);
    }

    void theSamplingRadiusResamplesThePick() {
        auto vm = readyViewModel();
        // On the border of bands 0 and 1: one pixel is band 0, a disc mixes both.
        vm->tapAt(QPointF(249.6, 100));
        QCOMPARE(vm->recipes()->targetColor(), kBands[0]);
        // A 15-pixel disc reaches into band 1, so the averaged colour equals neither band.
        vm->settings()->setSamplingRadius(15);
        QVERIFY(vm->recipes()->targetColor() != kBands[0]);
        QVERIFY(vm->recipes()->targetColor() != kBands[1]);
        // The new radius is written to the preferences file.
        QCOMPARE(PreferencesStore(prefsPath()).getInt(prefs::kSamplingRadius), std::optional<qint64>(15));
    }

    // Switching posterization on samples the pick again from the posterized
    // pixels and recalculates it, while the filters panel stays open.
    void posterizationResamplesThePickWithTheFiltersPanelOpen() {
        auto vm = readyViewModel();
        vm->tapAt(bandCentre(2));
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        vm->panels()->toggleFiltersPanel();
        // Pick count before posterizing, so the recalculation it causes can be counted.
        const int picks = work_->count(QStringLiteral("pick"));
        vm->filters()->setPosterizationEnabled(true);
        QTRY_VERIFY_WITH_TIMEOUT(vm->recipes()->targetColor() != kBands[2], 20000);
        const QImage shown = vm->viewport()->displayImage();
        // The target equals the posterized display pixel at band 2's centre, (1250, 500).
        QCOMPARE(vm->recipes()->targetColor().rgb(), shown.pixel(2 * kBandWidth + kBandWidth / 2, 500));
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        QCOMPARE(work_->count(QStringLiteral("pick")), picks + 1);
        QVERIFY(vm->panels()->filtersPanelOpen());
        // The filters panel stays open and the recipe panel is not brought forward, in line with
        // at most one side panel at a time.
        QVERIFY(!vm->panels()->recipePanelOpen());
        // A new sampling radius, by contrast, brings the recipe panel forward like a tap.
        vm->settings()->setSamplingRadius(2);
        // Unlike posterizing, the new sampling radius brings the recipe panel forward like a tap.
        QVERIFY(vm->panels()->recipePanelOpen());
        QTRY_VERIFY_WITH_TIMEOUT(!vm->recipes()->isCalculating(), 20000);
        // A filter change alone neither samples nor recalculates; the next pick reads the filter's pixels.
        vm->filters()->setFilterEnabled(QStringLiteral("notan"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->filters()->isProcessingFilter(), 20000);
        // One pick from posterizing and one from the new radius; the notan filter added none.
        QCOMPARE(work_->count(QStringLiteral("pick")), picks + 2);
        vm->tapAt(bandCentre(3));
        // Under notan the light band 3 reads as white.
        QCOMPARE(vm->recipes()->targetColor(), QColor(255, 255, 255));
    }

    // A newly opened picture starts with no filter, its derived views made again.
    void aNewPictureResetsTheFilters() {
        auto vm = readyViewModel();
        vm->filters()->setFilterEnabled(QStringLiteral("notan"), true);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->filters()->isProcessingFilter(), 20000);
        // The notan filter shows band 0's pixel as white too.
        QCOMPARE(vm->viewport()->displayImage().pixel(10, 10), qRgb(255, 255, 255));
        // Dropping the same file again still counts as a new picture and resets the filter.
        vm->loadDroppedImage(QUrl::fromLocalFile(picturePath_));
        QTRY_VERIFY_WITH_TIMEOUT(vm->filters()->filterTypeName() == QStringLiteral("none"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!vm->isLoadingImage(), 20000);
        QCOMPARE(vm->viewport()->displayImage().pixel(10, 10), QColor(kBands[0]).rgb());
    }

    // Rows give the marker's opacity by its height above the sheet's top edge at 600: 0.4 at 20
    // above, 1.0 at 50 above and higher, 0.0 on or under the edge.
    void theMarkerFadesAboveTheSheet_data() {
        QTest::addColumn<double>("markerY");
        QTest::addColumn<double>("opacity");
        // A 500 × 1000 window with the sheet at 0.4: its top edge is at 600.
        QTest::newRow("20 above the sheet") << 580.0 << 0.4;
        QTest::newRow("under the sheet") << 700.0 << 0.0;
        QTest::newRow("on the edge") << 600.0 << 0.0;
        QTest::newRow("far above") << 100.0 << 1.0;
        QTest::newRow("50 above") << 550.0 << 1.0;
    }
    void theMarkerFadesAboveTheSheet() {
        QFETCH(double, markerY);
        QFETCH(double, opacity);
        auto vm = readyViewModel();
        vm->panels()->setLayoutSize(500, 1000, 0);
        // The picture fills the 500-wide window from top to bottom, so a tap at any of these
        // heights lands on it.
        vm->viewport()->setImageRect(QRectF(-500, 0, 2000, 1000));
        vm->sheetController()->setSize(0.4);
        vm->tapAt(QPointF(250, markerY));
        QVERIFY(vm->viewport()->hasPick());
        // The tap may start animating the sheet toward its calculation size; stopping and setting
        // 0.4 again puts the edge back at 600 before the opacity is read.
        vm->sheetController()->stopAnimation();
        vm->sheetController()->setSize(0.4);
        // Compared with a tolerance, since the opacity is computed from a position.
        QVERIFY(qAbs(vm->viewport()->markerOpacity() - opacity) < 1e-9);
        // In a landscape window there is no sheet to hide under.
        vm->panels()->setLayoutSize(1000, 1000, 0);
        // A landscape window has no sheet, so the marker is fully opaque.
        QCOMPARE(vm->viewport()->markerOpacity(), 1.0);
    }

    void aCalculationRaisesThePortraitSheet() {
        auto vm = readyViewModel();
        vm->panels()->setLayoutSize(500, 1000, 0);
        QVERIFY(vm->panels()->recipeSheetShown());
        vm->tapAt(QPointF(100, 100));
        // The tap's calculation animates the portrait sheet to kSheetSizeOnCalculation.
        QTRY_COMPARE_WITH_TIMEOUT(vm->sheetController()->size(), ColorPickerViewModel::kSheetSizeOnCalculation, 5000);
    }

    // Width below height is portrait, and 1000 × 1000 is not. 1600 × 900 (ratio 1.78) puts the
    // side panel 139 plus the third argument of setLayoutSize (24) from the top; 1800 × 1000
    // (ratio 1.8) puts it at 0.
    void theLayoutFollowsTheWindowShape_data() {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<bool>("portrait");
        QTest::addColumn<double>("panelTop");
        QTest::newRow("square is landscape") << QSizeF(1000, 1000) << false << 139.0 + 24;
        QTest::newRow("just narrower is portrait") << QSizeF(999, 1000) << true << 139.0 + 24;
        QTest::newRow("1.78 starts below the toolbar") << QSizeF(1600, 900) << false << 139.0 + 24;
        QTest::newRow("1.8 starts at the top") << QSizeF(1800, 1000) << false << 0.0;
    }
    void theLayoutFollowsTheWindowShape() {
        QFETCH(QSizeF, window);
        QFETCH(bool, portrait);
        QFETCH(double, panelTop);
        auto vm = readyViewModel();
        vm->panels()->setLayoutSize(window.width(), window.height(), 24);
        QCOMPARE(vm->panels()->portrait(), portrait);
        QCOMPARE(vm->panels()->recipeSheetShown(), portrait);
        QCOMPARE(vm->panels()->recipeSidePanelAvailable(), !portrait);
        QCOMPARE(vm->panels()->sidePanelTop(), panelTop);
    }

    void atMostOneSidePanelIsOpen() {
        auto vm = readyViewModel();
        // Each step runs one action and then gives the expected open state of the recipe, settings
        // and filters panels.
        struct Step {
            const char* what;
            std::function<void()> action;
            bool recipe, settings, filters;
        };
        const Step steps[] = {
            {"settings opens", [&] { vm->panels()->toggleSettingsPanel(); }, false, true, false},
            {"filters closes settings", [&] { vm->panels()->toggleFiltersPanel(); }, false, false, true},
            {"recipe closes filters", [&] { vm->panels()->toggleRecipePanel(); }, true, false, false},
            {"settings closes recipe", [&] { vm->panels()->toggleSettingsPanel(); }, false, true, false},
            {"settings again closes it", [&] { vm->panels()->toggleSettingsPanel(); }, false, false, false},
            {"filters opens", [&] { vm->panels()->toggleFiltersPanel(); }, false, false, true},
            {"a pick opens the recipe panel", [&] { vm->tapAt(bandCentre(1)); }, true, false, false},
            {"closing it leaves all closed", [&] { vm->panels()->closeRecipePanel(); }, false, false, false},
        };
        // All three flags are checked after every step, so a panel left open by mistake shows up
        // in the step named in the failure.
        for (const Step& step : steps) {
            step.action();
            QVERIFY2(vm->panels()->recipePanelOpen() == step.recipe && vm->panels()->settingsPanelOpen() == step.settings &&
                         vm->panels()->filtersPanelOpen() == step.filters,
                     step.what);
        }
        // The open panel is drawn last, above the closed ones.
        vm->panels()->toggleFiltersPanel();
        // The open panel comes last in the drawing order; the closed ones keep their relative
        // order in front of it.
        QCOMPARE(vm->panels()->orderedSidePanels(), QStringList({"recipe", "settings", "filters"}));
        vm->panels()->toggleSettingsPanel();
        QCOMPARE(vm->panels()->orderedSidePanels(), QStringList({"recipe", "filters", "settings"}));
        // A portrait window keeps the flags: the panel is back when it turns landscape.
        vm->panels()->toggleRecipePanel();
        QCOMPARE(vm->panels()->orderedSidePanels(), QStringList({"settings", "filters", "recipe"}));
        // In portrait the open flag survives, but there are no side panels to draw.
        vm->panels()->setLayoutSize(500, 1000, 0);
        QVERIFY(vm->panels()->recipePanelOpen());
        QVERIFY(vm->panels()->orderedSidePanels().isEmpty());
    }

    // Short delays make the fade and the reset show up within a few polls.
    void theToolbarFadesAfterInactivity() {
        ColorPickerTimings timings = fastTimings();
        timings.panels.inactivityDelayMs = 30;
        timings.panels.inactivityMs = 60;
        auto vm = makeViewModel(timings);
        vm->initState();
        QVERIFY(vm->panels()->controlsVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!vm->panels()->controlsVisible(), 5000);
        // Activity shows the controls again, and the timer starts over.
        vm->panels()->resetInactivityTimer();
        QVERIFY(vm->panels()->controlsVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!vm->panels()->controlsVisible(), 5000);
    }

    void generationWaitsWhileTheApplicationIsHidden() {
        store_->setString(prefs::kSelectedPaletteId, QStringLiteral("limited"));
        auto vm = makeViewModel();
        // Hidden before initState(), so not even the stored palette's start work may run.
        vm->didChangeAppLifecycleState(Qt::ApplicationHidden);
        vm->initState();
        // The request for "earth" replaces the stored "limited" while the application is in the
        // background.
        vm->palette()->triggerGeneration(QStringLiteral("earth"));
        QTest::qWait(100);
        // Nothing reached the cache step while hidden.
        QCOMPARE(work_->count(QStringLiteral("cache")), 0);
        // Losing the focus is not going to the background.
        vm->didChangeAppLifecycleState(Qt::ApplicationInactive);
        // Inactive means only the focus was lost: the palette stays paused.
        QCOMPARE(vm->palette()->appPaused(), true);
        vm->didChangeAppLifecycleState(Qt::ApplicationActive);
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0, 60000);
        // Only the last request made in the background ran, once.
        QCOMPARE(work_->count(QStringLiteral("cache")), 1);
        QVERIFY(QDir(cacheDir()).exists(QStringLiteral("palette_cache_earth.json")));
        // A second Active with nothing pending starts no further work.
        vm->didChangeAppLifecycleState(Qt::ApplicationActive);
        QTest::qWait(50);
        QCOMPARE(work_->count(QStringLiteral("cache")), 1);
    }

    void anUpdateIsAnnouncedOncePerRun() {
        QNetworkAccessManager network;
        // Both screens share this service, so the notice's state lasts from one screen to the
        // next.
        UpdateService updates(WebServiceConfig(), network);
        updates.setUpdateAvailable(true);
        for (int screen = 0; screen < 2; ++screen) {
            auto vm = std::make_unique<ColorPickerViewModel>();
            ColorPickerDependencies deps;
            deps.preferences = store_.get();
            deps.cacheDirectory = cacheDir();
            deps.updates = &updates;
            vm->setDependencies(std::move(deps));
            QSignalSpy notices(vm.get(), &ColorPickerViewModel::updateNoticeRequested);
            vm->initState();
            QTest::qWait(50);
            // Only the first screen announces the update; the second finds it already announced.
            QCOMPARE(notices.count(), screen == 0 ? 1 : 0);
            if (screen == 0) QCOMPARE(notices.first().first().toString(), QStringLiteral("Update Available"));
        }
        // Announcing the update clears the service's flag.
        QVERIFY(!updates.updateAvailable());
    }

    void aFailedGenerationOffersRetry() {
        // Shared and atomic, so the loader, wherever it runs, sees the test's switch to success
        // before the retry.
        auto failing = std::make_shared<std::atomic<bool>>(true);
        auto vm = std::make_unique<ColorPickerViewModel>();
        ColorPickerDependencies deps;
        deps.preferences = store_.get();
        deps.cacheDirectory = cacheDir();
        deps.timings = fastTimings();
        deps.weightsLoader = [failing] {
            if (failing->load()) throw std::runtime_error("weights unreadable");
            // After the switch the real loader runs, so the retry generates normally.
            return hueloom::palette_mixer::GenerationService::_loadNeuralWeights();
        };
        vm->setDependencies(std::move(deps));
        vm->initState();
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->generationFailed(), 20000);
        QVERIFY(vm->palette()->generationOverlayVisible());
        // The message is a fixed prefix followed by the exception's text.
        QCOMPARE(vm->palette()->generationErrorMessage(), QStringLiteral("Failed to generate palette: weights unreadable"));
        // A failed first generation still counts as done, and the overlay stays up to offer the
        // retry.
        QVERIFY(vm->palette()->initialGenerationDone());
        failing->store(false);
        vm->palette()->retryGeneration();
        QTRY_VERIFY_WITH_TIMEOUT(vm->palette()->mixCount() > 0, 60000);
        QVERIFY(!vm->palette()->generationOverlayVisible());
        QVERIFY(!vm->palette()->generationFailed());
    }
};

// Creates the application object and runs every private slot as a test; the moc include is needed
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(ColorPickerTest)
#include "color_picker_test.moc"
