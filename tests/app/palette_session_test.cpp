// The palette session alone, on a real preferences file and a generation
// cache in a temporary folder: which palette a start selects, which user
// palettes it offers, the paints of a palette id, a cached palette opening
// without the overlay or any generation, a failed generation's retry form,
// requests made in the background waiting for the return, and generations
// held up in their worker: other work going on meanwhile, one overtaken by a
// newer request, one outlasting its time limit, the session destroyed.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "log_capture.h"
#include "common/task_pool.h"
#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/generation_cache.h"
#include "palette_mixer/mix_generation.h"
#include "screens/palette_session.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

const std::vector<std::string> kZornCodes = {"101", "119", "504", "129"};

// Counts the background work; while `holdGeneration` is set, a generation's
// worker waits in "generate" until release().
struct WorkCount {
    std::mutex mutex;
    std::condition_variable released;
    QStringList kinds;
    bool holdGeneration = false;

    void record(const char* kind) {
        std::unique_lock lock(mutex);
        kinds.append(QString::fromLatin1(kind));
        if (QByteArray(kind) == "generate") released.wait(lock, [this] { return !holdGeneration; });
    }
    void hold() {
        std::lock_guard lock(mutex);
        holdGeneration = true;
    }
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
};

// A few made-up mixes, written as the cache of `paletteId` for these codes.
std::vector<pm::MixedColor> writeCache(const QString& dir, const std::string& paletteId,
                                       const std::vector<std::string>& codes, bool tertiary, bool quaternary) {
    std::vector<pm::MixedColor> mixes(3);
    for (std::size_t i = 0; i < mixes.size(); ++i) {
        mixes[i].hex = i == 0 ? "#806040" : i == 1 ? "#A08060" : "#C0A080";
        mixes[i].lab = pm::LabColor{40.0 + 10.0 * static_cast<double>(i), 5.0, 20.0};
        mixes[i].name = "mix";
        mixes[i].category = "two";
        mixes[i].mix = {{codes[0], 50}, {codes[1], 50}};
    }
    QDir().mkpath(dir);
    const pm::GenerationCache cache(dir.toStdString(), pm::shippedEngineFingerprint());
    cache.save(paletteId, pm::GeneratedPaletteData{pm::GeneratedPaletteData::createSignature(
                                                       codes, {.includeTertiary = tertiary, .includeQuaternary = quaternary, .steps = prefs::kGenerationStepsDefault}),
                                                   std::chrono::system_clock::now(), mixes});
    return mixes;
}

}  // namespace

class PaletteSessionTest : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    std::unique_ptr<PreferencesStore> _store;
    std::unique_ptr<PaletteStorage> _storage;
    std::shared_ptr<WorkCount> _work;

    QString cacheDir() const { return _dir.filePath(QStringLiteral("cache")); }

    std::unique_ptr<PaletteSession> makeSession(
        pm::GenerationService::WeightsLoader weights = {},
        std::chrono::milliseconds timeLimit = pm::GenerationService::kTimeLimit) {
        auto session = std::make_unique<PaletteSession>();
        auto work = _work;
        session->setDependencies({_storage.get(), cacheDir(), std::move(weights),
                                  [work](const char* kind) { work->record(kind); }, 20, timeLimit});
        return session;
    }

    bool cacheWritten(const QString& paletteId) const {
        return QDir(cacheDir()).exists(QStringLiteral("palette_cache_%1.json").arg(paletteId));
    }

    static pm::GenerationService::WeightsLoader failingWeights(std::shared_ptr<std::atomic<bool>> failing) {
        return [failing] {
            if (failing->load()) throw std::runtime_error("weights unreadable");
            return pm::GenerationService::_loadNeuralWeights();
        };
    }

private slots:
    void init() {
        const QString path = _dir.filePath(QStringLiteral("preferences.json"));
        QFile::remove(path);
        QDir(cacheDir()).removeRecursively();
        _store = std::make_unique<PreferencesStore>(path);
        _storage = std::make_unique<PaletteStorage>(*_store);
        _work = std::make_shared<WorkCount>();
    }

    void cleanup() {
        _work->release();  // a failed check may have left a generation held
        hueloom::TaskPool::shared().waitUntilIdle();
        QCoreApplication::processEvents();
    }

    void theStoredSelectionIsKeptOrZornChosen_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("name");
        QTest::newRow("nothing stored") << QString() << "zorn" << "Zorn";
        QTest::newRow("a preset") << "earth" << "earth" << "";
        QTest::newRow("a user palette") << "custom_1" << "custom_1" << "Mine";
        QTest::newRow("a user palette whose paints are all gone") << "custom_2" << "zorn" << "Zorn";
        QTest::newRow("an id that exists nowhere") << "custom_9" << "zorn" << "Zorn";
    }
    void theStoredSelectionIsKeptOrZornChosen() {
        QFETCH(QString, stored);
        QFETCH(QString, selected);
        QFETCH(QString, name);
        _storage->saveCustomPalettes({pm::CustomPaletteData::create("custom_1", "Mine", {"101", "504"}),
                                      pm::CustomPaletteData::create("custom_2", "Gone", {"nope", "never"})});
        if (!stored.isEmpty()) _storage->saveSelectedPaletteId(stored);
        auto failing = std::make_shared<std::atomic<bool>>(true);  // no generation needed here
        auto session = makeSession(failingWeights(failing));
        session->load();
        QVERIFY(session->hasBrand());
        QVERIFY(session->hasPalettes());
        QCOMPARE(session->selectedPaletteId(), selected);
        if (!name.isEmpty()) QCOMPARE(session->paletteName(), name);
        // The palette left out of the lists stays stored.
        QCOMPARE(_storage->loadCustomPalettes().size(), std::size_t{2});
    }

    void thePaintsOfAPaletteId() {
        _storage->saveCustomPalettes({pm::CustomPaletteData::create("custom_1", "Mine", {"504", "nope", "101"})});
        auto failing = std::make_shared<std::atomic<bool>>(true);
        auto session = makeSession(failingWeights(failing));
        session->load();
        QCOMPARE(session->paintCodesOf("custom_1"), (std::vector<std::string>{"504", "nope", "101"}));
        QVERIFY(session->paintCodesOf("custom_404").empty());
        QVERIFY(session->paintCodesOf("no_such_preset").empty());
        QCOMPARE(session->paintCodesOf("zorn"), PaletteSession::presetPaintCodes("zorn"));
        const auto paints = PaletteSession::resolvePaints({"504", "nope", "101"});
        QCOMPARE(paints.size(), std::size_t{2});
        QCOMPARE(paints[0].code, std::string("504"));
        QCOMPARE(paints[1].code, std::string("101"));
        const auto zorn = session->selectedPaints();
        QCOMPARE(zorn.size(), PaletteSession::presetPaintCodes("zorn").size());
    }

    void aCachedPaletteOpensWithoutTheOverlay() {
        const auto cached = writeCache(cacheDir(), "zorn", PaletteSession::presetPaintCodes("zorn"), true, true);
        auto failing = std::make_shared<std::atomic<bool>>(true);
        auto session = makeSession(failingWeights(failing));
        bool overlaySeen = false;
        connect(session.get(), &PaletteSession::generationChanged, this,
                [&] { overlaySeen = overlaySeen || session->generationOverlayVisible(); });
        session->load();
        QTRY_COMPARE(session->mixCount(), 3);
        QVERIFY(!overlaySeen);
        QVERIFY(session->initialGenerationDone());
        QCOMPARE(_work->count(QStringLiteral("generate")), 0);
        const auto prepared = session->preparedMixes();
        QVERIFY(prepared);
        QCOMPARE(prepared->mixes(), cached);
        QVERIFY(prepared->mixes()[0].okLab.has_value());
        QCOMPARE(prepared->paints().size(), session->selectedPaints().size());

        // Without 4-paint mixes the signature differs: the cache misses and a
        // generation runs (and fails here, offering a retry).
        session->setIncludeQuaternary(false);
        QTRY_VERIFY_WITH_TIMEOUT(session->generationFailed(), 20000);
        QVERIFY(session->generationOverlayVisible());
        QCOMPARE(session->generationErrorMessage(), QStringLiteral("Failed to generate palette: weights unreadable"));
        QCOMPARE(_work->count(QStringLiteral("generate")), 1);
        // The mixes of before are kept meanwhile.
        QCOMPARE(session->mixCount(), 3);
        session->hideGenerationOverlay();
        QVERIFY(!session->generationOverlayVisible());
    }

    void aFailedGenerationIsRetried() {
        _storage->saveSelectedPaletteId(QStringLiteral("custom_1"));
        _storage->saveCustomPalettes({pm::CustomPaletteData::create("custom_1", "Two", {"101", "504"})});
        auto failing = std::make_shared<std::atomic<bool>>(true);
        auto session = makeSession(failingWeights(failing));
        session->load();
        QTRY_VERIFY_WITH_TIMEOUT(session->generationFailed(), 20000);
        QVERIFY(session->initialGenerationDone());
        failing->store(false);
        session->retryGeneration();
        QTRY_VERIFY_WITH_TIMEOUT(session->mixCount() > 0, 60000);
        QVERIFY(!session->generationOverlayVisible());
        QVERIFY(!session->generationFailed());
        QVERIFY(QDir(cacheDir()).exists(QStringLiteral("palette_cache_custom_1.json")));
    }

    void requestsInTheBackgroundWaitForTheReturn() {
        writeCache(cacheDir(), "earth", PaletteSession::presetPaintCodes("earth"), true, true);
        auto failing = std::make_shared<std::atomic<bool>>(true);
        auto session = makeSession(failingWeights(failing));
        session->setAppPaused(true);
        session->load();  // asks for Zorn's mixes
        session->triggerGeneration(QStringLiteral("earth"));
        QTest::qWait(100);
        QCOMPARE(_work->count(QStringLiteral("cache")), 0);
        session->setAppPaused(false);
        QTRY_COMPARE(session->mixCount(), 3);
        // Only the last request made in the background ran, once.
        QCOMPARE(_work->count(QStringLiteral("cache")), 1);
        session->setAppPaused(false);
        QTest::qWait(50);
        QCOMPARE(_work->count(QStringLiteral("cache")), 1);
    }

    // A generation waiting in its worker holds that worker only: a cache read
    // (here of the palette chosen next) still gets a worker and answers. The
    // overtaken generation's mixes are cached for their palette, not shown.
    void otherWorkGoesOnWhileAGenerationIsHeldUp() {
        if (hueloom::TaskPool::shared().workerCount() < 2) QSKIP("needs two pool workers: one is held");
        writeCache(cacheDir(), "earth", PaletteSession::presetPaintCodes("earth"), true, true);
        _work->hold();
        auto session = makeSession();
        session->load();  // Zorn is not cached: generated
        QTRY_COMPARE(_work->count(QStringLiteral("generate")), 1);
        session->triggerGeneration(QStringLiteral("earth"));
        QTRY_COMPARE_WITH_TIMEOUT(session->mixCount(), 3, 10000);
        QVERIFY(session->initialGenerationDone());
        QVERIFY(!cacheWritten(QStringLiteral("zorn")));

        _work->release();
        QTRY_VERIFY_WITH_TIMEOUT(cacheWritten(QStringLiteral("zorn")), 60000);
        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(20);
        QCOMPARE(session->mixCount(), 3);
        QCOMPARE(_work->count(QStringLiteral("generate")), 1);
    }

    // Switching quadruples on after a generation predicts the quadruples
    // only: the rest comes from the predictions the cache file kept. The
    // service's log line says how many mixtures the network made.
    void aSettingChangePredictsOnlyWhatIsNew() {
        const hueloom::test::LogCapture log;
        auto predictedCounts = [&] {
            QStringList counts;
            for (const QString& line : log.lines()) {
                if (line.startsWith(QStringLiteral("GenerationService: "))) counts.append(line);
            }
            return counts;
        };

        auto session = makeSession();
        session->setIncludeQuaternary(false);
        session->load();  // Zorn, not cached: everything predicted
        QTRY_VERIFY_WITH_TIMEOUT(cacheWritten(QStringLiteral("zorn")) && session->mixCount() > 0, 60000);
        const pm::GenerationOptions before{.includeTertiary = true, .includeQuaternary = false, .steps = 13};
        const pm::GenerationOptions after{.includeTertiary = true, .includeQuaternary = true, .steps = 13};
        const auto firstCount = pm::mixtureCount(kZornCodes.size(), before);
        QCOMPARE(session->mixCount(), static_cast<int>(firstCount));
        hueloom::TaskPool::shared().waitUntilIdle();

        session->setIncludeQuaternary(true);
        const auto secondCount = pm::mixtureCount(kZornCodes.size(), after);
        QTRY_COMPARE_WITH_TIMEOUT(session->mixCount(), static_cast<int>(secondCount), 60000);
        const QStringList counts = predictedCounts();
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0], QStringLiteral("GenerationService: %1 mixtures, %2 of them predicted")
                                .arg(firstCount)
                                .arg(firstCount - kZornCodes.size()));
        QCOMPARE(counts[1], QStringLiteral("GenerationService: %1 mixtures, %2 of them predicted")
                                .arg(secondCount)
                                .arg(secondCount - firstCount));
    }

    // Taking a paint out of the painter's palette runs no generation: the
    // earlier file's mixtures without it are shown and stored under the new
    // palette's signature.
    void removingAPaintPredictsNothing() {
        const hueloom::test::LogCapture log;
        auto generations = [&] { return log.count(QStringLiteral("GenerationService: ")); };

        _storage->saveCustomPalettes({pm::CustomPaletteData::create("custom_1", "Mine", kZornCodes)});
        auto session = makeSession();
        session->setIncludeQuaternary(false);
        session->load();
        QVERIFY(session->selectPalette(QStringLiteral("custom_1")));
        const pm::GenerationOptions options{.includeTertiary = true, .includeQuaternary = false, .steps = 13};
        QTRY_VERIFY_WITH_TIMEOUT(cacheWritten(QStringLiteral("custom_1")) &&
                                     session->mixCount() == static_cast<int>(pm::mixtureCount(4, options)),
                                 60000);
        hueloom::TaskPool::shared().waitUntilIdle();
        const int generationsBefore = generations();
        QVERIFY(generationsBefore >= 1);

        const std::vector<std::string> three = {kZornCodes[0], kZornCodes[2], kZornCodes[3]};
        session->applyBuilderResult(three, QStringLiteral("custom_1"), QStringLiteral("Mine"));
        QTRY_COMPARE_WITH_TIMEOUT(session->mixCount(), static_cast<int>(pm::mixtureCount(3, options)), 60000);
        hueloom::TaskPool::shared().waitUntilIdle();
        QCOMPARE(generations(), generationsBefore);
        const pm::GenerationCache cache(cacheDir().toStdString(), pm::shippedEngineFingerprint());
        const auto stored = cache.load("custom_1");
        QVERIFY(stored.has_value());
        QCOMPARE(QString::fromStdString(stored->signature),
                 QString::fromStdString(pm::GeneratedPaletteData::createSignature(three, options)));
        QCOMPARE(stored->mixes.size(), static_cast<std::size_t>(pm::mixtureCount(3, options)));
    }

    // The first generation is still waiting for its weights when a second one
    // starts: the first answers "superseded" at once, which ends the first
    // wait but shows nothing, and its worker skips the work.
    void aSupersededGenerationIsNotShown() {
        if (hueloom::TaskPool::shared().workerCount() < 2) QSKIP("needs two pool workers: one is held");
        _storage->saveCustomPalettes({pm::CustomPaletteData::create("custom_1", "Two", {"101", "504"})});
        _work->hold();
        auto session = makeSession();
        QSignalSpy mixes(session.get(), &PaletteSession::mixesChanged);
        session->load();  // Zorn
        QTRY_COMPARE(_work->count(QStringLiteral("generate")), 1);
        session->triggerGeneration(QStringLiteral("custom_1"));
        QTRY_VERIFY_WITH_TIMEOUT(session->initialGenerationDone(), 10000);
        QVERIFY(session->generationOverlayVisible());
        QVERIFY(!session->generationFailed());
        QCOMPARE(session->mixCount(), 0);

        _work->release();
        QTRY_VERIFY_WITH_TIMEOUT(session->mixCount() > 0, 60000);
        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(20);
        QCOMPARE(mixes.count(), 1);
        // Two paints, not Zorn's four.
        for (const auto& mix : session->preparedMixes()->mixes()) {
            for (const auto& part : mix.mix) QVERIFY(part.first == "101" || part.first == "504");
        }
        QVERIFY(!session->generationOverlayVisible());
        QVERIFY(cacheWritten(QStringLiteral("custom_1")));
        QVERIFY(!cacheWritten(QStringLiteral("zorn")));
    }

    // The time limit's failure comes from the deadline, while the worker is
    // still busy; its late result is dropped.
    void aGenerationOutlastingItsTimeLimitFails() {
        _work->hold();
        auto session = makeSession({}, std::chrono::milliseconds(50));
        session->load();
        QTRY_VERIFY_WITH_TIMEOUT(session->generationFailed(), 10000);
        QCOMPARE(session->generationErrorMessage(),
                 QStringLiteral("Failed to generate palette: Palette generation timed out after 50 ms"));
        QVERIFY(session->generationOverlayVisible());
        QVERIFY(session->initialGenerationDone());

        _work->release();
        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(20);
        QVERIFY(session->generationFailed());
        QCOMPARE(session->mixCount(), 0);
        QVERIFY(!cacheWritten(QStringLiteral("zorn")));
    }

    // The session owns the generation service and ends it first: nothing is
    // called back into the session once it is gone, whether the worker goes
    // on before the session goes or while it is going (the service then
    // waits for the worker's weights loader to return).
    void aSessionDestroyedMidGenerationHearsNothing_data() {
        QTest::addColumn<bool>("releasedWhileDestroying");
        QTest::newRow("released before") << false;
        QTest::newRow("released while destroying") << true;
    }
    void aSessionDestroyedMidGenerationHearsNothing() {
        QFETCH(bool, releasedWhileDestroying);
        _work->hold();
        auto session = makeSession();
        session->load();
        QTRY_COMPARE(_work->count(QStringLiteral("generate")), 1);
        // From here on no event is handled until the session is gone.
        std::thread releaser;
        if (releasedWhileDestroying) {
            releaser = std::thread([work = _work] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                work->release();
            });
        } else {
            _work->release();
        }
        session.reset();
        if (releaser.joinable()) releaser.join();

        hueloom::TaskPool::shared().waitUntilIdle();
        QTest::qWait(50);
        // The save follows an answer on the session's thread: none came.
        QVERIFY(!cacheWritten(QStringLiteral("zorn")));
        QCOMPARE(_work->count(QStringLiteral("generate")), 1);
    }
};

QTEST_MAIN(PaletteSessionTest)
#include "palette_session_test.moc"
