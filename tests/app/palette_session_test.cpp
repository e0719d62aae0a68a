// The palette session alone, on a real preferences file and a generation
// cache in a temporary folder: which palette a start selects, which user
// palettes it offers, the paints of a palette id, a cached palette opening
// without the overlay or any generation, a failed generation's retry form,
// and requests made in the background waiting for the return.
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <memory>
#include <mutex>

#include "common/task_pool.h"
#include "palette_mixer/generated_palette_data.h"
#include "palette_mixer/generation_cache.h"
#include "screens/palette_session.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;
namespace pm = hueloom::palette_mixer;

namespace {

const std::vector<std::string> kZornCodes = {"101", "119", "504", "129"};

struct WorkCount {
    std::mutex mutex;
    QStringList kinds;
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

    std::unique_ptr<PaletteSession> makeSession(pm::GenerationService::WeightsLoader weights = {}) {
        auto session = std::make_unique<PaletteSession>();
        auto work = _work;
        session->setDependencies({_storage.get(), cacheDir(), std::move(weights),
                                  [work](const char* kind) {
                                      std::lock_guard lock(work->mutex);
                                      work->kinds.append(QString::fromLatin1(kind));
                                  },
                                  20});
        return session;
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
};

QTEST_MAIN(PaletteSessionTest)
#include "palette_session_test.moc"
