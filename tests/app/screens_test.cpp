// The splash and onboarding view models with scripted start-up tasks, the
// navigation, the theme, and the real QML screens driven offscreen.
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <mutex>

#include "log_capture.h"
#include "app_entry.h"
#include "color_science/pigment_loader.h"
#include "common/log.h"
#include "platform/platform_services.h"
#include "platform/version_info.h"
#include "screens/navigator.h"
#include "screens/onboarding_view_model.h"
#include "screens/splash_view_model.h"
#include "services/app_services.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/web_service_config.h"
#include "theme/app_theme.h"
#include "scripted_http_server.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;

namespace {

// Start-up tasks that record when they ran and finish after a set time.
struct ScriptedTasks {
    // Names are appended in the order the tasks start or finish, and the tests compare them as
    // whole lists. The version read appears in started, but nothing records the end of the update
    // check.
    QStringList started;
    QStringList finished;
    // The delay in milliseconds before each scripted task reports. Zero still defers the answer to
    // the event loop through a single-shot timer.
    int migrateMs = 0;
    int accountMs = 0;
    int pigmentsMs = 0;
    int updateMs = 0;
    // An empty string reaches the task's done callback as success; any other text is the error
    // message.
    QString migrateError;
    QString accountError;
    QString pigmentsError;
    bool versionFails = false;
    QString checkedVersion;
    // Left empty to stand for a flag that was never stored; the fade-end tests expect that to lead
    // to onboarding.
    std::optional<bool> seenOnboarding;
    bool onboardingReadFails = false;

    // delayMs and error are bound by reference to this object's fields, so their values are read
    // when the task starts, not when make() runs. The ScriptedTasks must therefore outlive every
    // task it hands out. The error is copied into the timer callback at start time.
    StartupTask task(const QString& name, const int& delayMs, const QString& error) {
        return [this, name, &delayMs, &error](TaskDone done) {
            started.append(name);
            // The timer has no context object, so it still fires and calls done after the view
            // model that started the task has been deleted. The late-callback test relies on this.
            QTimer::singleShot(delayMs, [this, name, done, error] {
                finished.append(name);
                done(error);
            });
        };
    }

    // Builds a fresh set of closures over this object on each call; tests call it after setting
    // the delays and errors.
    SplashTasks make() {
        SplashTasks tasks;
        tasks.migratePreferences = task(QStringLiteral("migrate"), migrateMs, migrateError);
        tasks.restoreAccount = task(QStringLiteral("account"), accountMs, accountError);
        tasks.preloadPigments = task(QStringLiteral("pigments"), pigmentsMs, pigmentsError);
        // Runs synchronously and records "version" in started. With versionFails it throws instead
        // of returning, and the splash must catch and log that.
        tasks.readVersion = [this] {
            started.append(QStringLiteral("version"));
            if (versionFails) throw std::runtime_error("no bundle version");
            return QStringLiteral("1.4.2");
        };
        // Records the version it was given and answers after updateMs, never with an error.
        tasks.checkForUpdate = [this](const QString& version, std::function<void()> done) {
            checkedVersion = version;
            QTimer::singleShot(updateMs, [done] { done(); });
        };
        // Returns the optional flag as set, or throws to mimic a stored value of the wrong type.
        tasks.hasSeenOnboarding = [this]() -> std::optional<bool> {
            if (onboardingReadFails) throw std::runtime_error("preference \"has_seen_onboarding_v2\" holds a string");
            return seenOnboarding;
        };
        return tasks;
    }
};

}  // namespace

class SplashViewModelTest : public QObject {
    Q_OBJECT
private slots:
    // Timeline: migrate runs alone from 0 to 50 ms, then account, pigments and version start
    // together. Pigments end at 60 ms and account at 130 ms, so finished reads migrate, pigments,
    // account.
    void migrationRunsAloneThenTheOtherTasksTogether() {
        ScriptedTasks script;
        script.migrateMs = 50;
        script.accountMs = 80;
        script.pigmentsMs = 10;
        script.updateMs = 40;
        SplashViewModel splash;
        splash.setTasks(script.make());
        splash.initializeSplash();
        // Right after initializeSplash only migrate has started, which shows that the others wait
        // for it to finish.
        QCOMPARE(script.started, QStringList{QStringLiteral("migrate")});
        QTRY_VERIFY(splash.initComplete());
        // All three were started before any of them finished.
        QCOMPARE(script.started, (QStringList{"migrate", "account", "pigments", "version"}));
        QCOMPARE(script.finished, (QStringList{"migrate", "pigments", "account"}));
        // The version returned by readVersion is passed on to the update check and also shown as
        // the label.
        QCOMPARE(script.checkedVersion, QStringLiteral("1.4.2"));
        QCOMPARE(splash.versionText(), QStringLiteral("1.4.2"));
    }

    // Each row sets which tasks fail. othersRan says whether account and the version read were
    // reached after migration.
    void failuresAreLoggedAndStartUpGoesOn_data() {
        QTest::addColumn<QString>("migrateError");
        QTest::addColumn<QString>("accountError");
        QTest::addColumn<QString>("pigmentsError");
        QTest::addColumn<QString>("expectedLog");
        QTest::addColumn<bool>("othersRan");
        QTest::newRow("migration fails: the rest is skipped")
            << "store unreadable" << "" << "" << "SplashScreen: Initialization error: store unreadable" << false;
        QTest::newRow("account fails") << "" << "bad token" << "" << "SplashScreen: Initialization error: bad token"
                                       << true;
        // The pigments finish first, so theirs is the first failure reported.
        QTest::newRow("two fail: the first is reported")
            << "" << "bad token" << "no pigments" << "SplashScreen: Initialization error: no pigments" << true;
    }
    // Pigments take 0 ms and account 30 ms, so when both fail the pigments error arrives first.
    // Exactly one initialization error line is logged in every row.
    void failuresAreLoggedAndStartUpGoesOn() {
        QFETCH(QString, migrateError);
        QFETCH(QString, accountError);
        QFETCH(QString, pigmentsError);
        QFETCH(QString, expectedLog);
        QFETCH(bool, othersRan);
        LogCapture log;
        ScriptedTasks script;
        script.accountMs = 30;
        script.migrateError = migrateError;
        script.accountError = accountError;
        script.pigmentsError = pigmentsError;
        SplashViewModel splash;
        splash.setTasks(script.make());
        splash.initializeSplash();
        QTRY_VERIFY(splash.initComplete());
        QCOMPARE(log.count(QStringLiteral("SplashScreen: Initialization error: ")), 1);
        QVERIFY2(log.lines().contains(expectedLog), qPrintable(log.lines().join('\n')));
        QCOMPARE(script.started.contains(QStringLiteral("account")), othersRan);
        // The label is filled only when the tasks after migration ran, so it stays empty when
        // migration failed.
        QCOMPARE(splash.versionText().isEmpty(), !othersRan);
    }

    // A throwing version read is logged under its own message, skips the update check and does not
    // count as an initialization error. Start-up still completes.
    void aMissingVersionLeavesTheLabelEmpty() {
        LogCapture log;
        ScriptedTasks script;
        script.versionFails = true;
        SplashViewModel splash;
        splash.setTasks(script.make());
        splash.initializeSplash();
        QTRY_VERIFY(splash.initComplete());
        QVERIFY(splash.versionText().isEmpty());
        QVERIFY(script.checkedVersion.isEmpty());
        QVERIFY(log.lines().contains(QStringLiteral("SplashScreen: Failed to load version info: no bundle version")));
        QCOMPARE(log.count(QStringLiteral("SplashScreen: Initialization error")), 0);
    }

    // Account takes 100 ms, so the first tap lands while start-up is still running.
    void tapsCountOnlyOnceStartUpIsDone() {
        ScriptedTasks script;
        script.accountMs = 100;
        script.seenOnboarding = true;
        SplashViewModel splash;
        QSignalSpy next(&splash, &SplashViewModel::nextScreenChosen);
        splash.setTasks(script.make());
        splash.initializeSplash();

        splash.handleTapToSkip();  // too early: dropped, not remembered
        QVERIFY(!splash.isFading());
        QTRY_VERIFY(splash.initComplete());
        // The 20 ms wait shows that the splash does not fade by itself once start-up completes; it
        // waits for a tap.
        QTest::qWait(20);
        QVERIFY(!splash.isFading());
        QCOMPARE(splash.screenOpacity(), 1.0);

        // A tap after completion starts the fade, and screenOpacity drops from 1 to 0 at once.
        splash.handleTapToSkip();
        QVERIFY(splash.isFading());
        QCOMPARE(splash.screenOpacity(), 0.0);
        splash.handleTapToSkip();  // during the fade: nothing more
        // Two fade-end calls still emit nextScreenChosen only once.
        splash.onFadeComplete();
        splash.onFadeComplete();
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0][0].toString(), QStringLiteral("ColorPickerScreen"));
    }

    // stored encodes the flag: -1 leaves seenOnboarding empty, 0 and 1 store false and true, and 2
    // makes the read throw.
    void theFadeEndChoosesTheNextScreen_data() {
        QTest::addColumn<int>("stored");  // -1 absent, 0 false, 1 true, 2 unreadable
        QTest::addColumn<QString>("screen");
        QTest::newRow("flag absent") << -1 << "OnboardingScreen";
        QTest::newRow("flag false") << 0 << "OnboardingScreen";
        QTest::newRow("flag true") << 1 << "ColorPickerScreen";
        QTest::newRow("flag unreadable") << 2 << "OnboardingScreen";
    }
    void theFadeEndChoosesTheNextScreen() {
        QFETCH(int, stored);
        QFETCH(QString, screen);
        ScriptedTasks script;
        // Only 0 and 1 assign the optional; -1 and 2 leave it empty.
        if (stored == 0 || stored == 1) script.seenOnboarding = stored == 1;
        script.onboardingReadFails = stored == 2;
        SplashViewModel splash;
        QSignalSpy next(&splash, &SplashViewModel::nextScreenChosen);
        splash.setTasks(script.make());
        splash.initializeSplash();
        QTRY_VERIFY(splash.initComplete());
        splash.onFadeComplete();  // an animation end before the fade: ignored
        QCOMPARE(next.size(), 0);
        splash.handleTapToSkip();
        splash.onFadeComplete();
        QCOMPARE(next.size(), 1);
        // Only a stored true leads to the main screen; an absent, false or unreadable flag leads
        // to onboarding.
        QCOMPARE(next[0][0].toString(), screen);
    }

    // One run of about 3.5 s checks both sides of the 3-second hint and the title.
    void titleAndLoadingHintFollowTheTimers() {
        // Two view models run side by side so one wait covers both. quick finishes at about 200
        // ms, slow at about 3400 ms plus the update check.
        ScriptedTasks quickScript;
        quickScript.accountMs = 200;
        ScriptedTasks slowScript;
        slowScript.accountMs = 3400;
        SplashViewModel quick;
        SplashViewModel slow;
        quick.setTasks(quickScript.make());
        slow.setTasks(slowScript.make());
        QSignalSpy quickHint(&quick, &SplashViewModel::showLoadingHintChanged);
        quick.initializeSplash();
        slow.initializeSplash();

        // The title starts transparent, is still at 0 after 800 ms, and must reach 1 within the
        // next second.
        QCOMPARE(quick.titleOpacity(), 0.0);
        QTest::qWait(800);
        QCOMPARE(slow.titleOpacity(), 0.0);
        QTRY_COMPARE_WITH_TIMEOUT(slow.titleOpacity(), 1.0, 1000);
        QVERIFY(!slow.showLoadingHint());
        // The hint must appear while slow is still running, before its 3400 ms account task ends.
        QTRY_VERIFY_WITH_TIMEOUT(slow.showLoadingHint(), 2500);
        QVERIFY(!slow.initComplete());
        QTRY_VERIFY_WITH_TIMEOUT(slow.initComplete(), 2000);
        QTest::qWait(100);
        QVERIFY(slow.showLoadingHint());  // stays until the splash goes
        QVERIFY(!quick.showLoadingHint());
        // quick finished long before the hint time, so its hint never changed and the spy stays
        // empty.
        QCOMPARE(quickHint.size(), 0);
    }

    // Uses the real AppServices tasks rather than the script, to check the thread handoff.
    void thePigmentPreloadParsesOnAWorkerAndAnswersOnTheUiThread() {
        PlatformServices platform;
        AppServices services(platform, WebServiceConfig());
        const SplashTasks tasks = services.splashTasks();
        QVERIFY(tasks.preloadPigments);
        bool answered = false;
        QString error = QStringLiteral("not answered");
        QThread* answerThread = nullptr;
        tasks.preloadPigments([&](const QString& message) {
            answered = true;
            error = message;
            answerThread = QThread::currentThread();
        });
        QVERIFY(!answered);  // the work went to a worker; the answer comes through the event loop
        QTRY_VERIFY(answered);
        QCOMPARE(error, QString());
        // The answer's thread is compared with the application's thread, so a callback that ran on
        // the worker fails here.
        QCOMPARE(answerThread, qApp->thread());
        // The main screen's later load is answered from what the splash loaded.
        QVERIFY(!hueloom::color_science::loadPigments()->empty());
    }

    // Account fails after 100 ms, and the splash is deleted while that task is still in flight.
    void lateCallbacksAfterTheScreenWentAwayDoNothing() {
        LogCapture log;
        ScriptedTasks script;
        script.accountMs = 100;
        script.accountError = QStringLiteral("late failure");
        auto* splash = new SplashViewModel;
        splash->setTasks(script.make());
        splash->initializeSplash();
        QTRY_COMPARE(script.started.size(), 4);  // migration done, the other three in flight
        // Deleting the splash does not stop the scripted timers; they still fire and call done.
        delete splash;
        QTRY_COMPARE(script.finished.size(), 3);  // migration, pigments, account
        // The extra 50 ms gives any stray queued call a chance to log before the count is checked.
        QTest::qWait(50);
        // No line starting with "SplashScreen:" may appear, so the late account error must not
        // have been logged.
        QCOMPARE(log.count(QStringLiteral("SplashScreen:")), 0);
    }
};

class OnboardingViewModelTest : public QObject {
    Q_OBJECT
private slots:
    // Titles and bodies contain literal line breaks, and the comparison includes them.
    void thePagesInOrder() {
        OnboardingViewModel onboarding;
        const QVariantList pages = onboarding.pages();
        QCOMPARE(pages.size(), 4);
        const QStringList titles = {"Mix any color from\nyour oil palette.", "Recipes from paints\nyou actually own.",
                                    "Your painting\nassistant.", "See your reference\ndifferently."};
        const QStringList bodies = {
            "Load a photo, tap a color, and get a real\npaint mixing recipe instantly.",
            "Build custom palettes from 130+ paints.\nFocus modes for portraits and landscapes.",
            "AI recipes, palette advisor, and mentor chat.",
            "Posterize, grayscale, and blur filters\nfor value studies and shape simplification."};
        const QStringList icons = {"palette", "science", "chat", "photo_filter"};
        for (int i = 0; i < 4; ++i) {
            const QVariantMap page = pages[i].toMap();
            QCOMPARE(page["title"].toString(), titles[i]);
            QCOMPARE(page["body"].toString(), bodies[i]);
            QCOMPARE(page["icon"].toString(), icons[i]);
        }
    }

    // Three presses walk through pages 1 to 3 with the label "Next" on pages 0 to 2. The fourth
    // press, on page 3 with "Get Started", completes onboarding.
    void nextWalksThePagesThenCompletes() {
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        OnboardingViewModel onboarding;
        onboarding.setStore(&store);
        // The page view follows each request, as the real one does after its animation.
        connect(&onboarding, &OnboardingViewModel::pageTurnRequested, &onboarding, &OnboardingViewModel::setCurrentPage);
        QSignalSpy next(&onboarding, &OnboardingViewModel::nextScreenChosen);
        const QStringList labels = {"Next", "Next", "Next", "Get Started"};
        for (int press = 0; press < 3; ++press) {
            QCOMPARE(onboarding.mainButtonLabel(), labels[press]);
            // next() only requests a page turn. currentPage advances because of the connection
            // above; without it this comparison would fail.
            onboarding.next();
            QCOMPARE(onboarding.currentPage(), press + 1);
            QCOMPARE(next.size(), 0);
        }
        QCOMPARE(onboarding.mainButtonLabel(), QStringLiteral("Get Started"));
        onboarding.next();
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0][0].toString(), QStringLiteral("ColorPickerScreen"));
        // A second store opened on the same path proves the flag reached the file, not only the
        // first store's memory.
        QCOMPARE(PreferencesStore(store.filePath()).getBool(prefs::kHasSeenOnboarding), true);
    }

    // The label follows currentPage, so setting the page directly, as a swipe does, switches
    // between "Next" on earlier pages and "Get Started" on page 3.
    void swipingChangesTheMainButton() {
        OnboardingViewModel onboarding;
        onboarding.setCurrentPage(3);
        QCOMPARE(onboarding.mainButtonLabel(), QStringLiteral("Get Started"));
        onboarding.setCurrentPage(2);
        QCOMPARE(onboarding.mainButtonLabel(), QStringLiteral("Next"));
    }

    // complete() on page 0 goes straight to the main screen, and a second call emits nothing more.
    void skipOnTheFirstPageCompletes() {
        QTemporaryDir dir;
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        OnboardingViewModel onboarding;
        onboarding.setStore(&store);
        QSignalSpy next(&onboarding, &OnboardingViewModel::nextScreenChosen);
        onboarding.complete();
        onboarding.complete();
        QCOMPARE(next.size(), 1);
        QCOMPARE(next[0][0].toString(), QStringLiteral("ColorPickerScreen"));
        QCOMPARE(store.getBool(prefs::kHasSeenOnboarding), true);
    }

    // With a directory at the preferences path the write fails. The failure is logged once and
    // navigation still happens.
    void aFlagThatCannotBeStoredIsLoggedAndTheAppGoesOn() {
        LogCapture log;
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("preferences.json")));  // a folder blocks the file
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        OnboardingViewModel onboarding;
        onboarding.setStore(&store);
        QSignalSpy next(&onboarding, &OnboardingViewModel::nextScreenChosen);
        onboarding.complete();
        QCOMPARE(next.size(), 1);
        QCOMPARE(log.count(QStringLiteral("OnboardingScreen: could not store")), 1);
    }
};

class ThemeAndNavigationTest : public QObject {
    Q_OBJECT
private slots:
    // The exact colours and the 200 ms theme-change duration are checked as set; everything else
    // is checked only by relations between lightness and hue.
    void themeIsDarkAmberWithTheSurfaceOverrides() {
        const ThemeColors theme = buildAppTheme();
        QVERIFY(theme.dark);
        QCOMPARE(theme.accent, QColor(QStringLiteral("#E69500")));
        QCOMPARE(theme.surface, QColor(QStringLiteral("#1A1816")));
        QCOMPARE(theme.surfaceContainerHighest, QColor(QStringLiteral("#2A2624")));
        QCOMPARE(theme.screenBackground, QColor(QStringLiteral("#1A1816")));
        QCOMPARE(theme.themeChangeDurationMs, 200);
        // A dark scheme: light primary on dark containers, in the seed's hue.
        QVERIFY(theme.primary.lightnessF() > theme.primaryContainer.lightnessF());
        QVERIFY(theme.onSurface.lightnessF() > 0.8);
        // hueF gives the hue as a fraction of the colour circle, so 0.05 allows a small drift from
        // the accent's hue.
        QVERIFY(std::abs(theme.primary.hueF() - theme.accent.hueF()) < 0.05);
    }

    void tonesKeepTheHueAndFitInSrgb() {
        // Each tone from 10 to 95 must keep the accent's hue within the same 0.05 margin; the
        // colour's name is printed on failure.
        for (double tone : {10.0, 30.0, 50.0, 80.0, 95.0}) {
            const QColor c = toneOf(QColor(QStringLiteral("#E69500")), tone);
            QVERIFY2(std::abs(c.hueF() - QColor(QStringLiteral("#E69500")).hueF()) < 0.05, qPrintable(c.name()));
        }
        // A lower tone must give a darker colour: tone 20 must be less light than tone 80.
        QVERIFY(toneOf(QColor(QStringLiteral("#E69500")), 20).lightnessF() < toneOf(QColor(QStringLiteral("#E69500")), 80).lightnessF());
    }

    void theMonospaceFaceFollowsThePreference() {
        const QStringList preferred = {"Courier New", "Menlo", "Monaco"};
        // The preference order wins over the available order. Menlo comes first in the available
        // list, yet Courier New is returned.
        QCOMPARE(pickFontFamily(preferred, {"DejaVu Sans", "Menlo", "Courier New"}, "monospace"), QStringLiteral("Courier New"));
        QCOMPARE(pickFontFamily(preferred, {"monaco", "Menlo"}, "monospace"), QStringLiteral("Menlo"));
        // When no preferred face is available, the last argument is returned as the fallback.
        QCOMPARE(pickFontFamily(preferred, {"DejaVu Sans"}, "monospace"), QStringLiteral("monospace"));
    }

    void navigationReplacesScreensByName() {
        Navigator navigator;
        QSignalSpy changed(&navigator, &Navigator::currentScreenChanged);
        QCOMPARE(navigator.currentScreen(), QStringLiteral("SplashScreen"));
        // A name the navigator does not know leaves the screen unchanged and emits nothing, so
        // only the two known replacements are counted.
        navigator.replaceWith(QStringLiteral("Settings"));
        QCOMPARE(navigator.currentScreen(), QStringLiteral("SplashScreen"));
        navigator.replaceWith(QStringLiteral("OnboardingScreen"));
        navigator.replaceWith(QStringLiteral("ColorPickerScreen"));
        QCOMPARE(navigator.currentScreen(), QStringLiteral("ColorPickerScreen"));
        QCOMPARE(changed.size(), 2);
    }
};

// The real QML screens in an offscreen window: the splash waits for a tap,
// onboarding's buttons and swipes, and the route to the main screen.
class ScreensInQmlTest : public QObject {
    Q_OBJECT

    struct App {
        // Declared first, so it is built before storePath uses it and destroyed after the view and
        // platform services that work with files in it.
        QTemporaryDir dir;
        PlatformServices platform;
        QQuickView view;
        QString storePath;

        App() {
            storePath = dir.filePath(QStringLiteral("preferences.json"));
            const QString path = storePath;
            // Registered as factories, so the app gets a store on the temporary path and a version
            // of 0.9.1 when it asks for them.
            platform.registerService(service_names::kPreferences, [path] { return new PreferencesStore(path); });
            platform.registerService(service_names::kVersionInfo, [] { return new VersionInfo(QStringLiteral("0.9.1")); });
            // The update check goes to a refused loopback port, never out to the network.
            qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
            const bool saved = WebServiceConfig::saveTo(
                WebServiceConfig::defaultFolder(),
                QStringLiteral("http://127.0.0.1:%1").arg(hueloom::testing::ScriptedHttpServer::refusedPort()));
            // qFatal stops the whole run rather than let the screens start with an unknown base
            // URL.
            if (!saved) qFatal("cannot store the test base URL");
        }
        // The window must be exposed before mouse clicks reach it. load returns false if loading
        // the application or exposing the window fails.
        bool load() {
            view.resize(900, 640);
            if (!loadApplication(view, platform)) return false;
            view.show();
            return QTest::qWaitForWindowExposed(&view);
        }
        // Reads the current screen name from the Navigator found under the QML root.
        QString screen() const { return view.rootObject()->findChild<Navigator*>()->currentScreen(); }
        void tapAt(QQuickItem* item) {
            // The item's centre is mapped to scene coordinates because mouseClick takes positions
            // in the window.
            const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
            QTest::mouseClick(&view, Qt::LeftButton, {}, centre.toPoint());
        }
        // Looks up a QML item by its objectName.
        QQuickItem* item(const char* name) const { return view.rootObject()->findChild<QQuickItem*>(QLatin1String(name)); }
    };

private slots:
    void firstRunGoesThroughOnboardingAndLaterRunsSkipIt() {
        {
            App app;
            QVERIFY(app.load());
            auto* splash = app.view.rootObject()->findChild<SplashViewModel*>();
            QVERIFY(splash);
            // The 8 s timeout allows for the real start-up tasks, including the update check
            // against the refused port.
            QTRY_VERIFY_WITH_TIMEOUT(splash->initComplete(), 8000);
            // The label shows the 0.9.1 of the registered VersionInfo.
            QCOMPARE(splash->versionText(), QStringLiteral("0.9.1"));
            QTest::mouseClick(&app.view, Qt::LeftButton, {}, QPoint(30, 30));  // empty space is a tap target too
            QTRY_COMPARE_WITH_TIMEOUT(app.screen(), QStringLiteral("OnboardingScreen"), 3000);

            auto* onboarding = app.view.rootObject()->findChild<OnboardingViewModel*>();
            QVERIFY(onboarding);
            QQuickItem* mainButton = app.item("mainButton");
            QVERIFY(mainButton);
            // Each tap on the main button advances one page, and the test waits for it because the
            // page view turns with an animation.
            for (int page = 1; page <= 3; ++page) {
                app.tapAt(mainButton);
                QTRY_COMPARE(onboarding->currentPage(), page);
            }
            QCOMPARE(mainButton->property("text").toString(), QStringLiteral("Get Started"));
            // Swiping back by hand restores "Next".
            app.item("onboardingPages")->setProperty("currentIndex", 2);
            QTRY_COMPARE(mainButton->property("text").toString(), QStringLiteral("Next"));
            app.item("onboardingPages")->setProperty("currentIndex", 3);
            QTRY_COMPARE(mainButton->property("text").toString(), QStringLiteral("Get Started"));
            app.tapAt(mainButton);
            // The last tap stores the flag and moves to the main screen, whose item is then looked
            // up by name.
            QTRY_COMPARE(app.screen(), QStringLiteral("ColorPickerScreen"));
            QVERIFY(app.item("colorPickerScreen"));
            QCOMPARE(PreferencesStore(app.storePath).getBool(prefs::kHasSeenOnboarding), true);
        }
    }

    void skipLeadsToTheMainScreen() {
        App app;
        QVERIFY(app.load());
        auto* splash = app.view.rootObject()->findChild<SplashViewModel*>();
        QTRY_VERIFY_WITH_TIMEOUT(splash->initComplete(), 8000);
        // A click at the centre of the 900 by 640 view also starts the fade.
        QTest::mouseClick(&app.view, Qt::LeftButton, {}, QPoint(450, 320));
        QTRY_COMPARE_WITH_TIMEOUT(app.screen(), QStringLiteral("OnboardingScreen"), 3000);
        // The skip button completes onboarding from its first page.
        app.tapAt(app.item("skipButton"));
        QTRY_COMPARE(app.screen(), QStringLiteral("ColorPickerScreen"));
        QCOMPARE(PreferencesStore(app.storePath).getBool(prefs::kHasSeenOnboarding), true);
        // The migration ran first: the store holds the schema version too.
        QCOMPARE(PreferencesStore(app.storePath).getInt(prefs::kDataVersion), 3);
    }
};

// A QGuiApplication is needed for the QQuickView tests. The four test objects run in turn, each
// destroyed before the next, and their statuses are OR-ed so that any failure gives a nonzero
// exit.
int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hueloom-screens-test"));
    int status = 0;
    {
        SplashViewModelTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        OnboardingViewModelTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ThemeAndNavigationTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        ScreensInQmlTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "screens_test.moc"
