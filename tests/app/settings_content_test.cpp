// The settings surfaces' view-model parts: the local copies and how the
// screen's values come back to them, the binding to the screen's switches,
// and the About section's update check against a real loopback server.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/url_launcher.h"
#include "platform/version_info.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "screens/palette_session.h"
#include "screens/screen_settings.h"
#include "screens/settings_binding.h"
#include "screens/settings_content.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/update_service.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::testing::configFor;
using hueloom::testing::HttpRequest;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// The expected pair of focus switch states for one run.
struct Focus {
    bool flesh;
    bool landscape;
};

}  // namespace

class SettingsContentTest : public QObject {
    Q_OBJECT

private slots:
    // The focus chips exclude each other when one is selected; clearing one
    // leaves the other as it was.
    void focusChipsExcludeEachOther_data() {
        QTest::addColumn<bool>("fleshBefore");
        QTest::addColumn<bool>("landscapeBefore");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("fleshAfter");
        QTest::addColumn<bool>("landscapeAfter");
        // Each row gives the states before, the chip pressed and its new value, then the expected
        // states. Turning a chip on clears the other; turning one off leaves the other untouched.
        QTest::newRow("landscape over flesh") << true << false << "landscape" << true << false << true;
        QTest::newRow("flesh over landscape") << false << true << "flesh" << true << true << false;
        // Flesh was on and landscape off, so turning flesh off leaves both off.
        QTest::newRow("flesh off keeps landscape off") << true << false << "flesh" << false << false << false;
        QTest::newRow("landscape off leaves flesh") << true << false << "landscape" << false << true << false;
    }
    void focusChipsExcludeEachOther() {
        QFETCH(bool, fleshBefore);
        QFETCH(bool, landscapeBefore);
        QFETCH(QString, chip);
        QFETCH(bool, on);
        QFETCH(bool, fleshAfter);
        QFETCH(bool, landscapeAfter);
        SettingsContent content;
        SettingsValues inputs;
        inputs.fleshFocusEnabled = fleshBefore;
        inputs.landscapeFocusEnabled = landscapeBefore;
        content.setInputs(inputs);
        // The spies are attached after setInputs so that only the press itself is counted.
        QSignalSpy flesh(&content, &SettingsContent::fleshFocusEnabledEdited);
        QSignalSpy landscape(&content, &SettingsContent::landscapeFocusEnabledEdited);
        if (chip == QLatin1String("flesh")) content.setFleshFocusEnabled(on);
        else content.setLandscapeFocusEnabled(on);
        QCOMPARE(content.fleshFocusEnabled(), fleshAfter);
        QCOMPARE(content.landscapeFocusEnabled(), landscapeAfter);
        // Only the chip pressed is reported; the owner clears the other itself.
        QSignalSpy& pressed = chip == QLatin1String("flesh") ? flesh : landscape;
        QSignalSpy& other = chip == QLatin1String("flesh") ? landscape : flesh;
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(pressed[0][0].toBool(), on);
        QCOMPARE(other.size(), 0);
    }

    // A copy follows the owner only where the owner's value itself moved.
    void copiesFollowOnlyInputsThatMoved() {
        SettingsContent content;
        SettingsValues inputs;
        content.setInputs(inputs);
        content.setSamplingRadius(10);  // the owner has not answered yet
        QSignalSpy changed(&content, &SettingsContent::changed);
        SettingsValues same = inputs;
        same.landscapeFocusEnabled = true;  // a change made elsewhere
        // Only landscape moved in the inputs, so the local radius of 10 survives while landscape
        // follows, and changed fires once.
        content.setInputs(same);
        QCOMPARE(content.samplingRadius(), 10);
        QVERIFY(content.landscapeFocusEnabled());
        QCOMPARE(changed.size(), 1);
        same.samplingRadius = 5;
        // This time the owner's radius itself moved, from its default to 5, so the copy takes it
        // over the local 10.
        content.setInputs(same);
        QCOMPARE(content.samplingRadius(), 5);
        content.setInputs(same);  // nothing moved: nothing announced
        // Two announcements in total, one for each setInputs call that moved a value.
        QCOMPARE(changed.size(), 2);
    }

    void choicesOutsideTheOfferedOnesAreIgnored() {
        SettingsContent content;
        QSignalSpy radiusSpy(&content, &SettingsContent::samplingRadiusEdited);
        QSignalSpy modeSpy(&content, &SettingsContent::qualityDisplayModeEdited);
        // 0, 3, 16 and -5 are all refused, leaving the default radius of 1. Since 15 is accepted
        // below, the offered radii are a fixed set, not a plain range.
        for (int radius : {0, 3, 16, -5}) content.setSamplingRadius(radius);
        // None of these strings is taken: the mode stays "stars" and no edit signal fires.
        for (const char* mode : {"hearts", "", "Stars"}) content.setQualityDisplayMode(QString::fromLatin1(mode));
        QCOMPARE(content.samplingRadius(), 1);
        QCOMPARE(content.qualityDisplayMode(), QStringLiteral("stars"));
        QCOMPARE(radiusSpy.size(), 0);
        QCOMPARE(modeSpy.size(), 0);
        content.setSamplingRadius(15);
        QCOMPARE(radiusSpy.size(), 1);
        QCOMPARE(radiusSpy[0][0].toInt(), 15);
    }
};

class SettingsBindingTest : public QObject {
    Q_OBJECT

    struct Fixture {
        QTemporaryDir dir;
        // Built from dir, which is declared first and so already exists.
        PreferencesStore store{dir.filePath(QStringLiteral("preferences.json"))};
        ScreenSettings settings;
        PaletteSession palette;
        SettingsContent content;
        Fixture() {
            // The store is set and the content is bound before load(), so the loaded values reach
            // the content through the binding.
            settings.setStore(&store);
            bindSettingsContent(content, settings, palette);
            settings.load();
        }
    };

private slots:
    // Selecting Landscape Focus while Flesh Focus is on leaves only Landscape
    // on in the controls, in the screen and in the store, both ways round.
    void exclusiveFocusSurvivesTheScreensAnswer_data() {
        QTest::addColumn<bool>("landscapeSecond");
        QTest::newRow("landscape after flesh") << true;
        QTest::newRow("flesh after landscape") << false;
    }
    void exclusiveFocusSurvivesTheScreensAnswer() {
        QFETCH(bool, landscapeSecond);
        Fixture f;
        // Both orders press one chip and then the other, and the chip pressed second must win.
        if (landscapeSecond) {
            f.content.setFleshFocusEnabled(true);
            f.content.setLandscapeFocusEnabled(true);
        } else {
            f.content.setLandscapeFocusEnabled(true);
            f.content.setFleshFocusEnabled(true);
        }
        // The chip pressed second is the only one expected to be on.
        const Focus expected{!landscapeSecond, landscapeSecond};
        QCOMPARE(f.content.fleshFocusEnabled(), expected.flesh);
        QCOMPARE(f.content.landscapeFocusEnabled(), expected.landscape);
        QCOMPARE(f.settings.fleshFocusEnabled(), expected.flesh);
        QCOMPARE(f.settings.landscapeFocusEnabled(), expected.landscape);
        PreferencesStore reopened(f.store.filePath());
        // An absent key counts as off, so value_or(false) lets a flag that was never written match
        // false.
        QCOMPARE(reopened.getBool(prefs::kFleshFocusEnabled).value_or(false), expected.flesh);
        QCOMPARE(reopened.getBool(prefs::kLandscapeFocusEnabled).value_or(false), expected.landscape);
    }

    // Every control reaches the screen and the preferences, and a new screen reads it back.
    void editsArePersistedAndReadBack() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("preferences.json"));
        {
            PreferencesStore store(path);
            ScreenSettings settings;
            settings.setStore(&store);
            PaletteSession palette;
            SettingsContent content;
            bindSettingsContent(content, settings, palette);
            settings.load();
            content.setSamplingRadius(10);
            content.setQualityDisplayMode(QStringLiteral("emoji"));
            content.setShowAiButtons(false);
            content.setIncludeTertiary(false);
            content.setIncludeQuaternary(false);
            QCOMPARE(settings.samplingRadius(), 10);
            QCOMPARE(settings.qualityDisplayMode(), QualityDisplayMode::emoji);
            QVERIFY(!settings.showAiButtons());
            QVERIFY(!palette.includeTertiary());
            QVERIFY(!palette.includeQuaternary());
        }
        PreferencesStore store(path);
        ScreenSettings settings;
        settings.setStore(&store);
        PaletteSession palette;
        SettingsContent content;
        bindSettingsContent(content, settings, palette);
        settings.load();
        // The new content shows the values restored by load, delivered through the new binding.
        QCOMPARE(content.samplingRadius(), 10);
        QCOMPARE(content.qualityDisplayMode(), QStringLiteral("emoji"));
        QVERIFY(!content.showAiButtons());
        // The mix switches belong to the run, as the palette keeps them.
        QVERIFY(content.includeTertiary());
    }

    // A change the screen makes on its own reaches the controls.
    void theScreensOwnChangesReachTheControls() {
        Fixture f;
        f.content.setFleshFocusEnabled(true);
        // Turning landscape on directly in the screen must also clear flesh in the controls.
        f.settings.setLandscapeFocusEnabled(true);
        QVERIFY(f.content.landscapeFocusEnabled());
        QVERIFY(!f.content.fleshFocusEnabled());
    }
};

class AboutSectionTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Declared first, so the server is started before UpdateService is built on its base URL;
        // members are built in declaration order.
        ScriptedHttpServer server;
        QNetworkAccessManager network;
        std::unique_ptr<UpdateService> updates;
        VersionInfo version{QStringLiteral("1.2.3")};
        AboutSection about;
        // The spies come after about in declaration order, so they attach to an object that
        // already exists.
        QSignalSpy found{&about, &AboutSection::updateFound};
        QSignalSpy notices{&about, &AboutSection::noticeRequested};
        QByteArray latest = "1.3.0";
        QByteArray url = "https://example.org/get";

        Fixture() {
            if (!server.start()) qFatal("no loopback server");
            // The body is built from latest and url at each request, so tests can change them
            // between checks. The 100 ms delay keeps a check running long enough for a second
            // press.
            server.setHandler([this](const HttpRequest&) {
                return HttpResponse{200, "{\"version\": \"" + latest + "\", \"url\": \"" + url + "\"}",
                                    "application/json", 100, {}};
            });
            updates = std::make_unique<UpdateService>(configFor(server.baseUrl()), network);
            about.setServices(updates.get(), &version, nullptr);
        }
        bool waitForEnd() {
            // Waits up to 10 s for the check to end and returns false on timeout.
            return QTest::qWaitFor([this] { return !about.isCheckingUpdate(); }, 10000);
        }
    };

private slots:
    void twoQuickPressesStartOneCheck() {
        Fixture f;
        f.about.checkForUpdates();
        QVERIFY(f.about.isCheckingUpdate());
        // This press falls inside the 100 ms answer delay and starts no second request.
        f.about.checkForUpdates();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.found.size(), 1);
    }

    // A finding is announced once; a later check without a newer release
    // says the version is the latest.
    void aFindingIsAnnouncedOnce() {
        Fixture f;
        f.about.checkForUpdates();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.found.size(), 1);
        QCOMPARE(f.found[0][0].toString(), QStringLiteral("Update Available"));
        QCOMPARE(f.found[0][1].toString(), QStringLiteral("Hueloom 1.3.0 is available. You're on 1.2.3."));
        // Once the finding has been announced, the service no longer reports an update as
        // available.
        QVERIFY(!f.updates->updateAvailable());
        QCOMPARE(f.notices.size(), 0);

        // The same version as the installed one: no new finding, but a notice shown for
        // kLatestNoticeMs.
        f.latest = "1.2.3";
        f.about.checkForUpdates();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.found.size(), 1);
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0][0].toString(), QStringLiteral("You're on the latest version."));
        QCOMPARE(f.notices[0][1].toInt(), AboutSection::kLatestNoticeMs);
    }

    void aFailedCheckEndsAsTheLatestVersion() {
        QNetworkAccessManager network;
        // The refused port makes the request fail, yet the section still ends the check and shows
        // one notice.
        UpdateService updates(
            configFor(QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort())), network);
        VersionInfo version(QStringLiteral("1.2.3"));
        AboutSection about;
        about.setServices(&updates, &version, nullptr);
        QSignalSpy notices(&about, &AboutSection::noticeRequested);
        about.checkForUpdates();
        QTRY_COMPARE(notices.size(), 1);
        QVERIFY(!about.isCheckingUpdate());
    }

    void withoutAVersionNothingIsChecked() {
        Fixture f;
        // An empty version disables the check: no busy state, and after 50 ms still no request at
        // the server.
        VersionInfo none{QString()};
        f.about.setServices(f.updates.get(), &none, nullptr);
        QCOMPARE(f.about.appVersion(), QString());
        f.about.checkForUpdates();
        QVERIFY(!f.about.isCheckingUpdate());
        QTest::qWait(50);
        QVERIFY(f.server.requests().isEmpty());
    }

    // A download address that is no web page is not opened; the painter is told.
    void aDownloadAddressThatIsNoWebPageIsRefused() {
        Fixture f;
        // A file URL as the download address, which openDownload refuses with a notice instead of
        // opening it.
        f.url = "file:///etc/passwd";
        UrlLauncher launcher;
        f.about.setServices(f.updates.get(), &f.version, &launcher);
        f.about.checkForUpdates();
        QVERIFY(f.waitForEnd());
        QCOMPARE(f.found.size(), 1);
        f.about.openDownload();
        QCOMPARE(f.notices.size(), 1);
        QCOMPARE(f.notices[0][0].toString(), QStringLiteral("The download page could not be opened."));
    }

    // The section gone before the answer: the answer touches nothing.
    void anAnswerAfterTheSectionIsGoneIsDropped() {
        Fixture f;
        auto* about = new AboutSection;
        about->setServices(f.updates.get(), &f.version, nullptr);
        about->checkForUpdates();
        // Deleted while the 100 ms delayed answer is still pending.
        delete about;
        QTRY_COMPARE(f.server.requests().size(), 1);
        // The 300 ms covers the answer delay, so the answer has arrived by then.
        QTest::qWait(300);
        QVERIFY(f.updates->updateAvailable());  // still there for whoever shows it
    }
};

// No GUI types are used here, so a QCoreApplication is enough. The statuses are OR-ed so that any
// failing class makes the exit nonzero.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    int status = 0;
    {
        SettingsContentTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        SettingsBindingTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        AboutSectionTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "settings_content_test.moc"
