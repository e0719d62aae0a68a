// The preferences store on real files, the palette settings on top of it, and
// the one-time migration.
#include <QFile>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <csignal>

#include "common/errors.h"
#include "services/palette_storage.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;

namespace {

// Puts the file one folder below the temporary root, so the store has to create the config folder
// itself. The permission case checks that folder's mode.
QString storePath(const QTemporaryDir& dir) { return dir.filePath(QStringLiteral("config/preferences.json")); }

// Creates the parent folders first, since a fresh temporary dir has no config folder yet.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lists files in the store's folder named as the store followed by .corrupt- and any suffix. The
// cases count them to see whether a bad file was set aside.
QStringList corruptCopies(const QString& path) {
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
}

// Builds a distinct palette for each n: id custom_n, name "Palette n", the two strings 504 and 100
// + n, and a time n ms after a fixed instant. For n = 3 the strings are 504 and 103, and the time
// is 1'700'000'000'126'000 µs, so equality catches any field that is lost.
hueloom::palette_mixer::CustomPaletteData palette(int n) {
    using namespace std::chrono;
    return {"custom_" + std::to_string(n), "Palette " + std::to_string(n), {"504", std::to_string(100 + n)},
            hueloom::palette_mixer::PaletteTime(microseconds(1'700'000'000'123'000LL + n * 1000LL))};
}

}  // namespace

// Every case makes its own QTemporaryDir, so each store starts with no file on disk.
class PreferencesStoreTest : public QObject {
    Q_OBJECT

private slots:
    // The first store is destroyed at the closing brace before reopening, so the second store sees
    // only what reached the file. 9007199254740993 is 2^53 + 1, the first integer a double cannot
    // hold, so it comes back only if integers never pass through double.
    void valuesSurviveReopeningWithTheirTypes() {
        QTemporaryDir dir;
        {
            PreferencesStore store(storePath(dir));
            store.setString(QStringLiteral("text"), QStringLiteral("Ölfarbe ✓"));
            store.setInt(QStringLiteral("number"), -42);
            store.setInt(QStringLiteral("big"), 9007199254740993LL);
            store.setBool(QStringLiteral("flag"), true);
            store.setString(QStringLiteral("gone"), QStringLiteral("x"));
            store.remove(QStringLiteral("gone"));
        }
        PreferencesStore reopened(storePath(dir));
        QCOMPARE(reopened.getString(QStringLiteral("text")), QStringLiteral("Ölfarbe ✓"));
        QCOMPARE(reopened.getInt(QStringLiteral("number")), -42);
        QCOMPARE(reopened.getInt(QStringLiteral("big")), 9007199254740993LL);
        QCOMPARE(reopened.getBool(QStringLiteral("flag")), true);
        QVERIFY(!reopened.contains(QStringLiteral("gone")));
        // An absent key reads as nullopt rather than throwing.
        QCOMPARE(reopened.getString(QStringLiteral("absent")), std::nullopt);

        // clear empties the file as well, since a fresh store on the same path finds no keys.
        reopened.clear();
        QVERIFY(PreferencesStore(storePath(dir)).keys().isEmpty());
    }

    // A getter of another type throws PreferenceTypeError even where a conversion exists, such as
    // the text 7 read as an int.
    void aValueOfAnotherTypeIsATypeErrorOfThatRead() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setString(QStringLiteral("k"), QStringLiteral("7"));
        store.setBool(QStringLiteral("b"), false);
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, store.getInt(QStringLiteral("k")));
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, store.getBool(QStringLiteral("k")));
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, store.getString(QStringLiteral("b")));
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, store.getInt(QStringLiteral("b")));
        // The failed reads changed nothing.
        QCOMPARE(store.getString(QStringLiteral("k")), QStringLiteral("7"));
    }

    // Masking st_mode with 0777 keeps only the permission bits. The file must be exactly 0600, and
    // the folder must give nothing to group or others (mode & 0077 == 0).
    void theFileIsReadableByItsOwnerOnly() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setString(prefs::kSessionToken, QStringLiteral("secret"));
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(storePath(dir)).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(QStringLiteral("config"))).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0077, 0u);
    }

    // Each row is a file the store cannot accept. The third row is built with an explicit length
    // of 10 because it contains zero bytes, which would end a C string early. The 2.5 row is a
    // fractional number, which matches none of the string, integer and boolean getters.
    void aCorruptFileIsKeptAsideAndTheStoreStartsEmpty_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::newRow("truncated JSON") << QByteArray("{\"data_version\": 3, \"sampling_ra");
        QTest::newRow("not an object") << QByteArray("[1, 2, 3]");
        QTest::newRow("binary garbage") << QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
        QTest::newRow("a value of no stored type") << QByteArray("{\"posterization_level\": 2.5}");
        QTest::newRow("invalid UTF-8 in a text") << QByteArray("{\"last_image_path\": \"\xff\xfe\"}");
        QTest::newRow("empty file") << QByteArray();
    }
    // The store must open empty and set the bad file aside under exactly one .corrupt- name with
    // its bytes unchanged. The final count of one shows that the good file written afterwards is
    // not set aside again on the next open.
    void aCorruptFileIsKeptAsideAndTheStoreStartsEmpty() {
        QFETCH(QByteArray, contents);
        QTemporaryDir dir;
        writeFile(storePath(dir), contents);

        PreferencesStore store(storePath(dir));
        QVERIFY(store.keys().isEmpty());
        const QStringList aside = corruptCopies(storePath(dir));
        QCOMPARE(aside.size(), 1);
        QFile kept(QFileInfo(storePath(dir)).dir().filePath(aside.first()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), contents);

        // The store works again and the next start finds a good file.
        store.setInt(prefs::kSamplingRadius, 4);
        QCOMPARE(PreferencesStore(storePath(dir)).getInt(prefs::kSamplingRadius), 4);
        QCOMPARE(corruptCopies(storePath(dir)).size(), 1);
    }

    // mkpath creates a folder at the file's own path, so the store cannot write its file there.
    // After the throw, contains is false, so the failed set is undone in memory too and memory
    // still matches disk. The store at the other path keeps 5.
    void aFailedWriteLeavesStoreAndFileUnchanged() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setInt(prefs::kPosterizationLevel, 5);
        // A folder where the file should go makes every later write fail.
        const QString blocked = dir.filePath(QStringLiteral("blocked/preferences.json"));
        QDir().mkpath(blocked);
        PreferencesStore blockedStore(blocked);
        QVERIFY_THROWS_EXCEPTION(PreferenceWriteError, blockedStore.setInt(prefs::kPosterizationLevel, 6));
        QVERIFY(!blockedStore.contains(prefs::kPosterizationLevel));
        QCOMPARE(store.getInt(prefs::kPosterizationLevel), 5);
    }

    // A writer killed at any moment leaves either the old or the new file,
    // never a mix, never a corrupt file.
    void aWriterKilledMidWriteLeavesOldOrNewContents() {
        // The macro gives the path of the writer program. It rewrites the file in an endless loop,
        // alternating a 4 MiB payload of all a or all b.
        QTemporaryDir dir;
        const QString path = storePath(dir);
        constexpr int kPayloadBytes = 4 * 1024 * 1024;
        // Delays from 0 to 60 ms spread the kill over different points of a large write, since the
        // writer loops without pause after printing ready.
        const int killDelaysMs[] = {0, 3, 7, 12, 20, 31, 45, 60};
        for (int delayMs : killDelaysMs) {
            QProcess writer;
            writer.start(QStringLiteral(HUELOOM_PREFERENCES_WRITER), {path, QString::number(kPayloadBytes)});
            // The writer prints ready only after its first round, so a complete file exists before
            // any kill.
            QVERIFY2(writer.waitForReadyRead(30000), "the writer did not start");
            QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
            QTest::qWait(delayMs);
            ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
            QVERIFY(writer.waitForFinished(10000));

            // Opening must set nothing aside. The payload must have full length and contain only
            // one letter (the count of its first character equals its length), so it comes wholly
            // from one round and never mixes a and b. The round key must be present too.
            PreferencesStore store(path);
            QVERIFY2(corruptCopies(path).isEmpty(), qPrintable(QStringLiteral("corrupt after %1 ms").arg(delayMs)));
            const QString payload = store.getString(QStringLiteral("payload")).value_or(QString());
            QCOMPARE(payload.size(), kPayloadBytes);
            QVERIFY(payload.count(payload.front()) == payload.size());
            QVERIFY(store.getInt(QStringLiteral("round")).has_value());
        }
        // No temporary files are left behind beside the store.
        const QStringList left = QFileInfo(path).dir().entryList(QDir::Files);
        QCOMPARE(left, QStringList{QStringLiteral("preferences.json")});
    }
};

// Each case wraps a fresh PreferencesStore in PaletteStorage. Some cases reopen the file to check
// what was actually written.
class PaletteStorageTest : public QObject {
    Q_OBJECT

private slots:
    // storedVersion -1 means no version key is written. othersKept says whether the onboarding and
    // token keys must survive: no version and version 2 reset the store, while 3 and above keep
    // all three keys.
    void migrationResetsOlderStoresOnce_data() {
        QTest::addColumn<int>("storedVersion");  // -1: no version stored
        QTest::addColumn<bool>("othersKept");
        QTest::newRow("fresh store") << -1 << false;
        QTest::newRow("version 2") << 2 << false;
        QTest::newRow("version 3") << 3 << true;
        QTest::newRow("a later version") << 4 << true;
    }
    void migrationResetsOlderStoresOnce() {
        QFETCH(int, storedVersion);
        QFETCH(bool, othersKept);
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        if (storedVersion >= 0) store.setInt(prefs::kDataVersion, storedVersion);
        store.setBool(prefs::kHasSeenOnboarding, true);
        store.setString(prefs::kSessionToken, QStringLiteral("t"));
        PaletteStorage storage(store);

        storage.migrateIfNeeded();
        // For example, stored 2 becomes 3 with one key left, and stored 4 stays 4 with three keys.
        // The version is never lowered.
        const int expectedVersion = storedVersion >= 3 ? storedVersion : 3;
        QCOMPARE(store.getInt(prefs::kDataVersion), expectedVersion);
        QCOMPARE(store.keys().size(), othersKept ? 3 : 1);
        // Running it again changes nothing.
        storage.migrateIfNeeded();
        // The second count is read through a new store on the same path, so it also checks that
        // the state after migration reached the file.
        QCOMPARE(PreferencesStore(storePath(dir)).keys().size(), othersKept ? 3 : 1);
    }

    // With nothing stored, each load returns its fixed default. loadSelectedPaletteId returns
    // nullopt rather than an empty string.
    void absentKeysLoadTheirDefaults() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        PaletteStorage storage(store);
        QVERIFY(storage.loadCustomPalettes().empty());
        QCOMPARE(storage.loadSelectedPaletteId(), std::nullopt);
        QCOMPARE(storage.loadBrandId(), QStringLiteral("aldermoor"));
        QCOMPARE(storage.loadGenerationSteps(), 13);
        QCOMPARE(storage.loadQualityDisplayMode(), QualityDisplayMode::stars);
        QCOMPARE(storage.loadFleshFocusEnabled(), false);
        QCOMPARE(storage.loadLandscapeFocusEnabled(), false);
        QCOMPARE(storage.loadPaintRangeEnabled(), false);
        QCOMPARE(storage.loadPosterizationEnabled(), false);
        QCOMPARE(storage.loadPosterizationLevel(), 8);
        QCOMPARE(storage.loadSamplingRadius(), 1);
    }

    // Saves go through PaletteStorage, but several reads use raw key names. This pins the key
    // names and shows that the quality mode is stored as the text emoji.
    void savedSettingsLoadUnderTheirKeys() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        PaletteStorage storage(store);
        storage.saveSelectedPaletteId(QStringLiteral("custom_1700000000000"));
        storage.saveQualityDisplayMode(QualityDisplayMode::emoji);
        storage.saveFleshFocusEnabled(true);
        storage.saveLandscapeFocusEnabled(true);
        storage.savePaintRangeEnabled(true);
        storage.savePosterizationEnabled(true);
        storage.savePosterizationLevel(5);
        storage.saveSamplingRadius(3);

        PreferencesStore reopened(storePath(dir));
        PaletteStorage again(reopened);
        QCOMPARE(again.loadSelectedPaletteId(), QStringLiteral("custom_1700000000000"));
        QCOMPARE(reopened.getString(QStringLiteral("quality_display_mode")), QStringLiteral("emoji"));
        QCOMPARE(again.loadQualityDisplayMode(), QualityDisplayMode::emoji);
        QCOMPARE(reopened.getBool(QStringLiteral("flesh_focus_enabled")), true);
        QCOMPARE(reopened.getBool(QStringLiteral("landscape_focus_enabled")), true);
        QCOMPARE(reopened.getBool(QStringLiteral("paint_range_enabled")), true);
        QCOMPARE(reopened.getBool(QStringLiteral("posterization_enabled")), true);
        QCOMPARE(reopened.getInt(QStringLiteral("posterization_level")), 5);
        QCOMPARE(reopened.getInt(QStringLiteral("sampling_radius")), 3);
    }

    // Only the exact lower-case text is recognised. Another word, another case or an empty string
    // loads as stars instead of throwing.
    void unknownQualityModeTextLoadsAsStars_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("unknown") << QStringLiteral("hearts");
        QTest::newRow("wrong case") << QStringLiteral("Emoji");
        QTest::newRow("empty") << QString();
    }
    void unknownQualityModeTextLoadsAsStars() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setString(prefs::kQualityDisplayMode, stored);
        QCOMPARE(PaletteStorage(store).loadQualityDisplayMode(), QualityDisplayMode::stars);
    }

    // Seven palettes go in and five come back: the first five, in order, each equal field by
    // field. Reading through a new store shows that the trimming happened before the write.
    void onlyTheFirstFiveCustomPalettesAreStored() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        PaletteStorage storage(store);
        std::vector<hueloom::palette_mixer::CustomPaletteData> seven;
        for (int i = 0; i < 7; ++i) seven.push_back(palette(i));
        storage.saveCustomPalettes(seven);

        // Read back from the file, so what survives is what was written to disk.
        PreferencesStore reopened(storePath(dir));
        const auto loaded = PaletteStorage(reopened).loadCustomPalettes();
        QCOMPARE(loaded.size(), std::size_t{5});
        for (int i = 0; i < 5; ++i) QVERIFY(loaded[static_cast<std::size_t>(i)] == palette(i));
    }

    // Each row is stored text that is not a JSON array of complete palette objects. Loading must
    // throw FormatError rather than return part of the list.
    void malformedCustomPalettesFailTheLoad_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << QStringLiteral("[{\"id\": ");
        QTest::newRow("an object, not an array") << QStringLiteral("{\"id\": \"custom_1\"}");
        QTest::newRow("an element that is not an object") << QStringLiteral("[{\"id\": \"custom_1\"}, 3]");
        QTest::newRow("a palette without its paints")
            << QStringLiteral("[{\"id\": \"custom_1\", \"name\": \"Mine\", \"createdAt\": 0}]");
    }
    void malformedCustomPalettesFailTheLoad() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setString(prefs::kCustomPalettes, stored);
        QVERIFY_THROWS_EXCEPTION(hueloom::FormatError, PaletteStorage(store).loadCustomPalettes());
    }

    // 1LL << 40 is 1,099,511,627,776, more than an int holds, so loadSamplingRadius must throw
    // rather than narrow it. The text "13" and the integer 1 are likewise rejected for the int and
    // bool settings.
    void aSettingOfTheWrongTypeFailsItsLoad() {
        QTemporaryDir dir;
        PreferencesStore store(storePath(dir));
        store.setString(prefs::kGenerationSteps, QStringLiteral("13"));
        store.setInt(prefs::kFleshFocusEnabled, 1);
        store.setInt(prefs::kSamplingRadius, 1LL << 40);
        PaletteStorage storage(store);
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, storage.loadGenerationSteps());
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, storage.loadFleshFocusEnabled());
        QVERIFY_THROWS_EXCEPTION(PreferenceTypeError, storage.loadSamplingRadius());
    }
};

// Runs both classes in one process under one QCoreApplication. qExec returns the failure count, so
// OR-ing the results gives a non-zero exit if either class fails. Each object is scoped so it is
// destroyed before the next class runs.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    int status = 0;
    {
        PreferencesStoreTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        PaletteStorageTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "preferences_store_test.moc"
