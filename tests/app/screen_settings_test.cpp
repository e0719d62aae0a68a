// The main screen's switches alone, on a real preferences file: what a start
// reads (defaults, clamped levels, a missing AI-button flag), what a change
// writes (read back from the file), the two focus modes never on together,
// and which changes the screen is told about.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "screens/screen_settings.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"

using namespace hueloom::app;

// Each test function gets a fresh preferences file in one temporary directory that is shared by
// every test, so a store is never reused between functions.
class ScreenSettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir _dir;
    QString _path;
    std::unique_ptr<PreferencesStore> _store;

private slots:
    // Runs before every test function and every data row. It rebuilds the store so that each test
    // starts from a missing file.
    void init() {
        // The file is named after the running test function, for example
        // preferences_changesAreWrittenBack.json. All data rows of one function therefore share
        // the same name.
        _path = _dir.filePath(QStringLiteral("preferences_%1.json").arg(QTest::currentTestFunction()));
        // Because data rows share a file name, this removal clears what an earlier row wrote.
        // Without it, the next row would load stale values.
        QFile::remove(_path);
        _store = std::make_unique<PreferencesStore>(_path);
    }

    // With nothing stored, load falls back to every default and emits changed exactly once.
    void anEmptyStoreGivesTheDefaults() {
        ScreenSettings settings;
        settings.setStore(_store.get());
        QSignalSpy changed(&settings, &ScreenSettings::changed);
        QSignalSpy radius(&settings, &ScreenSettings::samplingRadiusEdited);
        settings.load();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(radius.count(), 0);  // loading is not the user's change
        QCOMPARE(settings.samplingRadius(), 1);
        QCOMPARE(settings.posterizationEnabled(), false);
        QCOMPARE(settings.posterizationLevel(), 8);
        QCOMPARE(settings.paintRangeEnabled(), false);
        QCOMPARE(settings.fleshFocusEnabled(), false);
        QCOMPARE(settings.landscapeFocusEnabled(), false);
        QCOMPARE(settings.qualityDisplayModeName(), QStringLiteral("stars"));
        QCOMPARE(settings.showAiButtons(), true);
    }

    // The rows show the posterization level clamped into 2..16: 1 becomes 2, 40 becomes 16, and 5
    // stays 5. They also show that an unrecognised mode name falls back to stars.
    void storedValuesAreReadAndClamped_data() {
        QTest::addColumn<qint64>("storedLevel");
        QTest::addColumn<int>("level");
        QTest::addColumn<QString>("storedMode");
        QTest::addColumn<QString>("mode");
        QTest::newRow("level 1 is used as 2") << qint64(1) << 2 << "emoji" << "emoji";
        QTest::newRow("level 40 is used as 16") << qint64(40) << 16 << "stars" << "stars";
        QTest::newRow("an unknown mode reads as stars") << qint64(5) << 5 << "hearts" << "stars";
    }
    void storedValuesAreReadAndClamped() {
        QFETCH(qint64, storedLevel);
        QFETCH(int, level);
        QFETCH(QString, storedMode);
        QFETCH(QString, mode);
        // Values go into the store before the screen settings exist, so only load can bring them
        // in.
        _store->setInt(prefs::kPosterizationLevel, storedLevel);
        _store->setBool(prefs::kPosterizationEnabled, true);
        _store->setBool(prefs::kPaintRangeEnabled, true);
        _store->setInt(prefs::kSamplingRadius, 10);
        _store->setString(prefs::kQualityDisplayMode, storedMode);
        _store->setBool(prefs::kShowAiButtons, false);
        _store->setBool(prefs::kLandscapeFocusEnabled, true);
        ScreenSettings settings;
        settings.setStore(_store.get());
        settings.load();
        QCOMPARE(settings.posterizationLevel(), level);
        QCOMPARE(settings.posterizationEnabled(), true);
        QCOMPARE(settings.paintRangeEnabled(), true);
        QCOMPARE(settings.samplingRadius(), 10);
        QCOMPARE(settings.qualityDisplayModeName(), mode);
        QCOMPARE(settings.showAiButtons(), false);
        QCOMPARE(settings.landscapeFocusEnabled(), true);
    }

    // A change through a setter must reach the file, not only memory.
    void changesAreWrittenBack() {
        ScreenSettings settings;
        settings.setStore(_store.get());
        settings.load();
        // The spy is attached after load, so it counts only the setter calls below.
        QSignalSpy radius(&settings, &ScreenSettings::samplingRadiusEdited);
        settings.setSamplingRadius(15);
        settings.setQualityDisplayModeName(QStringLiteral("emoji"));
        settings.setShowAiButtons(false);
        // Of the three setters, only the radius change emits samplingRadiusEdited.
        QCOMPARE(radius.count(), 1);
        // A second store opened on the same path proves the values were written to disk.
        const PreferencesStore reread(_path);
        QCOMPARE(reread.getInt(prefs::kSamplingRadius), std::optional<qint64>(15));
        QCOMPARE(reread.getString(prefs::kQualityDisplayMode), std::optional<QString>(QStringLiteral("emoji")));
        QCOMPARE(reread.getBool(prefs::kShowAiButtons), std::optional<bool>(false));
        // A fresh ScreenSettings loading from the same store sees the edits. This covers the read
        // side of the round trip.
        ScreenSettings next;
        next.setStore(_store.get());
        next.load();
        QCOMPARE(next.samplingRadius(), 15);
        // The enum accessor agrees with the name written as "emoji".
        QCOMPARE(next.qualityDisplayMode(), QualityDisplayMode::emoji);
        QCOMPARE(next.showAiButtons(), false);
    }

    void theFocusModesExcludeEachOther_data() {
        QTest::addColumn<bool>("fleshFirst");
        QTest::newRow("flesh, then landscape") << true;
        QTest::newRow("landscape, then flesh") << false;
    }
    // Turning one focus mode on turns the other off. For fleshFirst true, flesh ends up off and
    // landscape ends up on.
    void theFocusModesExcludeEachOther() {
        QFETCH(bool, fleshFirst);
        ScreenSettings settings;
        settings.setStore(_store.get());
        // No load is called here; the setters work on the defaults directly.
        QSignalSpy edits(&settings, &ScreenSettings::focusEdited);
        if (fleshFirst) {
            settings.setFleshFocusEnabled(true);
            settings.setLandscapeFocusEnabled(true);
        } else {
            settings.setLandscapeFocusEnabled(true);
            settings.setFleshFocusEnabled(true);
        }
        // Two setter calls give exactly two focusEdited signals, even though the second call also
        // switches the first mode off.
        QCOMPARE(edits.count(), 2);
        QCOMPARE(settings.fleshFocusEnabled(), !fleshFirst);
        QCOMPARE(settings.landscapeFocusEnabled(), fleshFirst);
        const PreferencesStore reread(_path);
        QCOMPARE(reread.getBool(prefs::kFleshFocusEnabled), std::optional<bool>(!fleshFirst));
        QCOMPARE(reread.getBool(prefs::kLandscapeFocusEnabled), std::optional<bool>(fleshFirst));
        // Switching the other one off leaves both off.
        if (fleshFirst) settings.setLandscapeFocusEnabled(false);
        else settings.setFleshFocusEnabled(false);
        QVERIFY(!settings.fleshFocusEnabled() && !settings.landscapeFocusEnabled());
    }

    // With no store set, load and the setters still update the in-memory values.
    void withoutAStoreChangesStillApply() {
        ScreenSettings settings;
        settings.load();
        settings.setSamplingRadius(5);
        settings.setFleshFocusEnabled(true);
        QCOMPARE(settings.samplingRadius(), 5);
        QVERIFY(settings.fleshFocusEnabled());
    }
};

// QTEST_MAIN supplies main(), which runs every private slot in order.
QTEST_MAIN(ScreenSettingsTest)
#include "screen_settings_test.moc"
