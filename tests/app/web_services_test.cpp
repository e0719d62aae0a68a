// The web-service clients of the account and the version check, against a
// real HTTP server on loopback that each test scripts.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <mutex>

#include "log_capture.h"
#include "common/log.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "services/auth_service.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/update_service.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;
using hueloom::testing::configFor;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// Loopback http URL on the port ScriptedHttpServer::refusedPort() names; tests use it where no
// server should answer, as in the "connection refused" row of aFailedDeletionKeepsTheSession.
QString refusedBaseUrl() {
    return QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort());
}

// Runs one update check and waits (bounded) until it has ended.
bool runCheck(UpdateService& service, const QString& version, int limitMs = 10000) {
    // Set only by the callback handed to check, so the wait below ends when the service reports
    // the check finished, not when a reply arrives; a check that never ends makes runCheck return
    // false after limitMs.
    bool ended = false;
    service.check(version, [&ended] { ended = true; });
    return QTest::qWaitFor([&ended] { return ended; }, limitMs);
}

// A distinctive token, so theTokenNeverReachesTheLog can search every log line for it and the
// revoke and delete tests can expect exactly "Bearer " followed by it.
const QString kToken = QStringLiteral("tok_5ecret-Value-123");

}  // namespace

// Checks which base URLs the configuration accepts, what it falls back to, how endpoints are
// joined, and that the setting is stored apart from the preferences file.
class WebServiceConfigTest : public QObject {
    Q_OBJECT
private slots:
    void onlyHttpsOrLoopbackHttpIsAccepted_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("https") << "https://paint.example.org" << true;
        QTest::newRow("https with a path") << "https://example.org/hueloom/api/" << true;
        QTest::newRow("http on 127.0.0.1") << "http://127.0.0.1:8080" << true;
        // Any 127.x.x.x address counts as loopback, not only 127.0.0.1.
        QTest::newRow("http on 127.8.0.1") << "http://127.8.0.1:8080" << true;
        QTest::newRow("http on localhost") << "http://localhost:9000" << true;
        QTest::newRow("http on ::1") << "http://[::1]:9000" << true;
        QTest::newRow("http elsewhere") << "http://paint.example.org" << false;
        QTest::newRow("http on a LAN address") << "http://192.168.1.20" << false;
        // The host only starts with a loopback address but is a domain name, so matching by prefix
        // would wrongly accept it.
        QTest::newRow("a host named like loopback") << "http://127.0.0.1.example.org" << false;
        QTest::newRow("another scheme") << "ftp://127.0.0.1" << false;
        // Credentials are refused even over https.
        QTest::newRow("credentials in the URL") << "https://user:pw@example.org" << false;
        QTest::newRow("not a URL") << "no url at all" << false;
    }
    void onlyHttpsOrLoopbackHttpIsAccepted() {
        QFETCH(QString, url);
        QFETCH(bool, accepted);
        QCOMPARE(WebServiceConfig::isAcceptableBaseUrl(QUrl(url, QUrl::StrictMode)), accepted);
    }

    void theSettingFallsBackToTheDefaultWhenUnusable_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("expected");
        // An empty file column means nothing is written below, so loadFrom finds no
        // web_service.json at all.
        QTest::newRow("no file") << QByteArray() << WebServiceConfig::kDefaultBaseUrl;
        QTest::newRow("loopback http") << QByteArray("{\"baseUrl\": \"http://127.0.0.1:5000/api\"}")
                                       << "http://127.0.0.1:5000/api";
        // A readable file whose URL fails the acceptance rule also falls back instead of being
        // used.
        QTest::newRow("plain http elsewhere") << QByteArray("{\"baseUrl\": \"http://evil.example\"}")
                                              << WebServiceConfig::kDefaultBaseUrl;
        QTest::newRow("not JSON") << QByteArray("baseUrl=") << WebServiceConfig::kDefaultBaseUrl;
        // Valid JSON with a non-string baseUrl falls back as well.
        QTest::newRow("wrong type") << QByteArray("{\"baseUrl\": 5}") << WebServiceConfig::kDefaultBaseUrl;
    }
    void theSettingFallsBackToTheDefaultWhenUnusable() {
        QFETCH(QByteArray, file);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        if (!file.isEmpty()) {
            QFile out(dir.filePath(QStringLiteral("web_service.json")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        QCOMPARE(WebServiceConfig::loadFrom(dir.path()).baseUrl().toString(), expected);
    }

    void endpointsAreAppendedToTheBasePath() {
        QCOMPARE(configFor(QStringLiteral("http://127.0.0.1:8080/api/")).endpoint(QStringLiteral("/version")).toString(),
                 QStringLiteral("http://127.0.0.1:8080/api/version"));
        // A default-constructed config uses kDefaultBaseUrl, with the endpoint simply appended.
        QCOMPARE(WebServiceConfig().endpoint(QStringLiteral("/auth/account")).toString(),
                 WebServiceConfig::kDefaultBaseUrl + QStringLiteral("/auth/account"));
    }

    // Both files share one folder here, so a setting kept inside preferences.json would be wiped
    // by clear().
    void theSettingLivesOutsideThePreferencesStore() {
        QTemporaryDir dir;
        QVERIFY(WebServiceConfig::saveTo(dir.path(), QStringLiteral("http://127.0.0.1:7000")));
        PreferencesStore store(dir.filePath(QStringLiteral("preferences.json")));
        store.setInt(prefs::kDataVersion, 1);
        store.clear();
        QCOMPARE(WebServiceConfig::loadFrom(dir.path()).baseUrl().toString(), QStringLiteral("http://127.0.0.1:7000"));
        // A refused URL makes saveTo return false and leaves the stored setting untouched, as the
        // next line confirms.
        QVERIFY(!WebServiceConfig::saveTo(dir.path(), QStringLiteral("http://example.org")));
        QCOMPARE(WebServiceConfig::loadFrom(dir.path()).baseUrl().toString(), QStringLiteral("http://127.0.0.1:7000"));
    }
};

// Covers the version comparison, how each kind of reply from /version is handled, and timeouts and
// refused connections during a check.
class UpdateServiceTest : public QObject {
    Q_OBJECT
private slots:
    void isNewerComparesThreeNumbers_data() {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        // Compared as text, "1.2.10" would sort before "1.2.9"; numerically 10 > 9, so it is
        // newer.
        QTest::newRow("numeric, not text") << "1.2.10" << "1.2.9" << true;
        // Fewer than three pieces is not a valid version, so 3 > 2 in the second piece does not
        // count.
        QTest::newRow("too few pieces") << "1.3" << "1.2.9" << false;
        // The first piece decides (2 > 1); a current version with four pieces is still read
        // through its first three.
        QTest::newRow("major wins over a fourth piece") << "2.0.0" << "1.9.9.9" << true;
        QTest::newRow("equal") << "1.2.3" << "1.2.3" << false;
        // "3+4" is not a number, so the whole version is rejected rather than read as 1.2.3.
        QTest::newRow("build suffix") << "1.2.3+4" << "1.2.2" << false;
        QTest::newRow("older") << "1.2.2" << "1.2.3" << false;
        // Only three pieces are compared: 1.2.3 equals 1.2.3, so the fourth pieces 9 and 1 change
        // nothing.
        QTest::newRow("fourth piece ignored") << "1.2.3.9" << "1.2.3.1" << false;
        QTest::newRow("current too short") << "1.2.3" << "1.2" << false;
        QTest::newRow("empty piece") << "1..3" << "1.0.0" << false;
        // A sign makes the piece invalid even though "+2" could be read as 2.
        QTest::newRow("signed piece") << "1.+2.3" << "1.0.0" << false;
        // Pieces are numbers, so "02" is 2, which beats 1.
        QTest::newRow("leading zeros") << "1.02.0" << "1.1.9" << true;
        QTest::newRow("pre-release text") << "1.3.0-beta" << "1.2.0" << false;
        QTest::newRow("empty") << "" << "1.0.0" << false;
    }
    void isNewerComparesThreeNumbers() {
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(UpdateService::isNewer(latest, current), newer);
    }

    void answersOfTheVersionEndpoint_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("updateAvailable");
        // The text a captured log line must contain; when empty, no log line may mention
        // UpdateService at all.
        QTest::addColumn<QString>("logged");  // empty: nothing logged
        QTest::newRow("newer version") << 200 << QByteArray("{\"version\": \"1.4.0\", \"url\": \"https://hueloom.app/dl\"}")
                                       << true << QString();
        QTest::newRow("same version") << 200 << QByteArray("{\"version\": \"1.2.3\", \"url\": \"https://hueloom.app/dl\"}")
                                      << false << QString();
        // A reply missing either field gives no update, though 9.0.0 is newer than 1.2.3, and
        // nothing is logged.
        QTest::newRow("only version") << 200 << QByteArray("{\"version\": \"9.0.0\"}") << false << QString();
        QTest::newRow("only url") << 200 << QByteArray("{\"url\": \"https://hueloom.app/dl\"}") << false << QString();
        // Unknown fields are ignored.
        QTest::newRow("extra fields") << 200 << QByteArray("{\"version\": \"2.0.0\", \"url\": \"https://x.example\", \"notes\": 1}")
                                      << true << QString();
        // A server error gives no update and no log line, unlike a malformed 200 reply, which is
        // logged as a failed check.
        QTest::newRow("server error") << 500 << QByteArray("database on fire") << false << QString();
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << false
                                  << QStringLiteral("UpdateService: check failed: ");
        QTest::newRow("version is a number") << 200 << QByteArray("{\"version\": 2, \"url\": \"https://x.example\"}") << false
                                             << QStringLiteral("UpdateService: check failed: ");
        QTest::newRow("an array") << 200 << QByteArray("[\"2.0.0\"]") << false
                                  << QStringLiteral("UpdateService: check failed: ");
    }
    void answersOfTheVersionEndpoint() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, updateAvailable);
        QFETCH(QString, logged);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // The last value is 0 here, where aSlowAnswerIsAbandonedAfterFiveSeconds puts 7000.
        server.answerAlways({status, body, "application/json", 0});
        QNetworkAccessManager network;
        UpdateService service(configFor(server.baseUrl()), network);
        LogCapture log;

        // Every row compares against running version 1.2.3: "1.4.0" is newer, "1.2.3" is not.
        QVERIFY(runCheck(service, QStringLiteral("1.2.3")));
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, QByteArray("GET"));
        QCOMPARE(server.requests()[0].path, QByteArray("/version"));
        // The version check is anonymous: no authorization header is sent.
        QVERIFY(!server.requests()[0].headers.contains("authorization"));
        QCOMPARE(service.updateAvailable(), updateAvailable);
        if (updateAvailable) {
            // The expected version and URL come from the row's own body, so a row only has to be
            // consistent with itself.
            const auto answer = nlohmann::json::parse(body.toStdString());
            QCOMPARE(service.latestVersion(), QString::fromStdString(answer["version"]));
            QCOMPARE(service.downloadUrl(), QString::fromStdString(answer["url"]));
            QCOMPARE(service.currentVersion(), QStringLiteral("1.2.3"));
        } else {
            // Without an update the latest version stays empty, even when the server sent a valid
            // equal version.
            QVERIFY(service.latestVersion().isEmpty());
        }
        if (logged.isEmpty()) {
            QVERIFY2(!log.contains(QStringLiteral("UpdateService")), qPrintable(log.lines().join('\n')));
        } else {
            QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
        }
    }

    // Once a newer version is found it stays found: a later reply naming an older version (1.0.0
    // below 2.0.0) leaves version 3.0.0 and its URL in place.
    void anEarlierFindingIsNotClearedByALaterCheck() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        QNetworkAccessManager network;
        UpdateService service(configFor(server.baseUrl()), network);
        server.answerAlways({200, "{\"version\": \"3.0.0\", \"url\": \"https://a.example\"}", "application/json", 0});
        QVERIFY(runCheck(service, QStringLiteral("2.0.0")));
        server.answerAlways({200, "{\"version\": \"1.0.0\", \"url\": \"https://b.example\"}", "application/json", 0});
        QVERIFY(runCheck(service, QStringLiteral("2.0.0")));
        QVERIFY(service.updateAvailable());
        QCOMPARE(service.latestVersion(), QStringLiteral("3.0.0"));
        QCOMPARE(service.downloadUrl(), QStringLiteral("https://a.example"));
    }

    void anEmptyRunningVersionSendsNothing() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        QNetworkAccessManager network;
        UpdateService service(configFor(server.baseUrl()), network);
        // The check must still end through its callback even though no request goes out.
        QVERIFY(runCheck(service, QString()));
        // Gives a late request time to reach the server, so the empty list below is meaningful.
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    // The server holds its answer 7000 ms, longer than the 6500 ms wait, so the check can only end
    // in time through the service's own timeout.
    void aSlowAnswerIsAbandonedAfterFiveSeconds() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways({200, "{\"version\": \"9.0.0\", \"url\": \"https://x.example\"}", "application/json", 7000});
        QNetworkAccessManager network;
        UpdateService service(configFor(server.baseUrl()), network);
        LogCapture log;
        QElapsedTimer clock;
        clock.start();
        QVERIFY(runCheck(service, QStringLiteral("1.0.0"), 6500));
        // 100 ms of slack below kCheckTimeoutMs; an early failure for some other reason would end
        // sooner and fail this.
        QVERIFY2(clock.elapsed() >= UpdateService::kCheckTimeoutMs - 100, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(!service.updateAvailable());
        QVERIFY2(log.contains(QStringLiteral("UpdateService: check failed: ")), qPrintable(log.lines().join('\n')));
    }

    // A refused connection ends the check, gives no update, and is logged with the same prefix as
    // other failures.
    void aRefusedConnectionIsLogged() {
        QNetworkAccessManager network;
        UpdateService service(configFor(refusedBaseUrl()), network);
        LogCapture log;
        QVERIFY(runCheck(service, QStringLiteral("1.0.0")));
        QVERIFY(!service.updateAvailable());
        QVERIFY2(log.contains(QStringLiteral("UpdateService: check failed: ")), qPrintable(log.lines().join('\n')));
    }
};

// Drives AuthService through restore, sign-in, sign-out with token revocation, and account
// deletion, checking broadcast states, stored keys, requests sent and the log.
class AuthServiceTest : public QObject {
    Q_OBJECT

    struct Fixture {
        // Members are built in declaration order, so dir exists before store takes a path inside
        // it; destruction runs in reverse, removing the spy and service before the store and
        // network they use.
        QTemporaryDir dir;
        PreferencesStore store{dir.filePath(QStringLiteral("preferences.json"))};
        QNetworkAccessManager network;
        std::unique_ptr<AuthService> auth;
        std::unique_ptr<QSignalSpy> states;

        // The spy attaches right after the service is built, so it records every authStateChanged
        // the test causes.
        explicit Fixture(const QString& baseUrl) {
            auth = std::make_unique<AuthService>(store, configFor(baseUrl), network);
            states = std::make_unique<QSignalSpy>(auth.get(), &AuthService::authStateChanged);
        }
        // The first argument of the i-th recorded signal, read back as AuthState.
        AuthState state(qsizetype i) const { return (*states)[i][0].value<AuthState>(); }
        // The last value is the user id, as signOutRemovesTheFourKeys reads "u-1" back; the spy is
        // cleared after sign-in's one signal so each test counts only the signals that follow.
        void signIn() {
            auth->establishSession({kToken, QStringLiteral("ada@example.org"), QStringLiteral("apple"), QStringLiteral("u-1")});
            QTRY_COMPARE(states->size(), 1);
            states->clear();
        }
    };

private slots:
    void initRestoresAStoredSession_data() {
        QTest::addColumn<bool>("withToken");
        QTest::addColumn<bool>("withEmail");
        QTest::newRow("token, e-mail and provider") << true << true;
        QTest::newRow("token without e-mail") << true << false;
        QTest::newRow("no token") << false << true;
    }
    void initRestoresAStoredSession() {
        QFETCH(bool, withToken);
        QFETCH(bool, withEmail);
        // These rows never reach the network, so no server is started.
        Fixture f(refusedBaseUrl());
        if (withToken) f.store.setString(prefs::kSessionToken, kToken);
        if (withEmail) f.store.setString(prefs::kUserEmail, QStringLiteral("ada@example.org"));
        // The provider is stored in every row, yet only a stored token makes init restore a
        // session.
        f.store.setString(prefs::kUserProvider, QStringLiteral("google"));

        f.auth->init();
        if (!withToken) {
            // A short wait lets any queued signal arrive, so the count of zero is meaningful.
            QTest::qWait(20);
            QCOMPARE(f.states->size(), 0);
            QCOMPARE(f.auth->currentState().status(), AuthStatus::signedOut);
            QVERIFY(!f.auth->sessionToken());
            return;
        }
        QTRY_COMPARE(f.states->size(), 1);
        const AuthState state = f.state(0);
        QCOMPARE(state.status(), AuthStatus::signedIn);
        // A missing e-mail still restores a signed-in session, with an empty e-mail.
        QCOMPARE(state.email(), withEmail ? QStringLiteral("ada@example.org") : QString());
        QCOMPARE(state.provider(), QStringLiteral("google"));
        QCOMPARE(f.auth->currentState(), state);
        QCOMPARE(f.auth->sessionToken(), kToken);
    }

    void statesArriveAfterTheCallInOrder() {
        Fixture f(refusedBaseUrl());
        f.auth->establishSession({kToken, QStringLiteral("a@b.c"), QStringLiteral("apple"), QStringLiteral("id")});
        f.auth->signOut();
        // Nothing is delivered inside the calls; both arrive later, in order.
        QCOMPARE(f.states->size(), 0);
        // The current state already reflects the last call, although no signal has been delivered
        // yet.
        QCOMPARE(f.auth->currentState().status(), AuthStatus::signedOut);
        QTRY_COMPARE(f.states->size(), 2);
        QCOMPARE(f.state(0).status(), AuthStatus::signedIn);
        QCOMPARE(f.state(1).status(), AuthStatus::signedOut);
    }

    void signOutRemovesTheFourKeys() {
        Fixture f(refusedBaseUrl());
        f.signIn();
        f.store.setBool(prefs::kHasSeenOnboarding, true);
        QCOMPARE(f.store.getString(prefs::kUserId), QStringLiteral("u-1"));
        f.auth->signOut();
        QTRY_COMPARE(f.states->size(), 1);
        QCOMPARE(f.state(0), AuthState::signedOutState());
        // Reopening reads the file from disk, so the check shows the keys were removed there and
        // not only in memory; the onboarding key survives sign-out.
        PreferencesStore reopened(f.store.filePath());
        QCOMPARE(reopened.keys(), QStringList{prefs::kHasSeenOnboarding});
        QVERIFY(!f.auth->sessionToken());
    }

    // Signing out revokes the token on the service too, without waiting for
    // it; signed out already, there is nothing to revoke and nothing is sent.
    void signOutRevokesTheTokenOnTheService() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // Any request gets an empty 200, so the revocation succeeds if sent.
        server.answerAlways({200, "", "application/json", 0});
        Fixture f(server.baseUrl());
        f.signIn();
        f.auth->signOut();
        // The state and stored token are cleared at once, before the server has even seen the
        // logout request, which QTRY waits for below.
        QCOMPARE(f.auth->currentState().status(), AuthStatus::signedOut);
        QVERIFY(!PreferencesStore(f.store.filePath()).contains(prefs::kSessionToken));
        QTRY_COMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, QByteArray("POST"));
        QCOMPARE(server.requests()[0].path, QByteArray("/auth/logout"));
        QCOMPARE(server.requests()[0].headers.value("authorization"), "Bearer " + kToken.toUtf8());

        // Signing out again while signed out must send nothing; the wait gives a stray request
        // time to arrive.
        f.auth->signOut();
        QTest::qWait(100);
        QCOMPARE(server.requests().size(), 1);
    }

    void deleteAccountWithoutATokenSendsNothing() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways({200, "", "text/plain", 0});
        Fixture f(server.baseUrl());
        // Without a session, deletion fails at once with "Not signed in" and contacts no server.
        f.auth->deleteAccount();
        QTRY_COMPARE(f.states->size(), 1);
        QCOMPARE(f.state(0), AuthState::errorState(QStringLiteral("Not signed in")));
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    void deleteAccountSucceedsWith200() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways({200, "", "text/plain", 0});
        Fixture f(server.baseUrl());
        f.signIn();
        f.auth->deleteAccount();
        QTRY_COMPARE(f.states->size(), 1);
        QCOMPARE(f.state(0), AuthState::signedOutState());
        // Exactly one request: establishing the session sent none, so this is the DELETE.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests()[0].method, QByteArray("DELETE"));
        QCOMPARE(server.requests()[0].path, QByteArray("/auth/account"));
        QCOMPARE(server.requests()[0].headers.value("authorization"), "Bearer " + kToken.toUtf8());
        QVERIFY(!PreferencesStore(f.store.filePath()).contains(prefs::kSessionToken));
    }

    void aFailedDeletionKeepsTheSession_data() {
        QTest::addColumn<bool>("serverAnswers");
        QTest::addColumn<QString>("message");
        QTest::newRow("500 with a body") << true << QStringLiteral("Account deletion failed: account is locked");
        QTest::newRow("connection refused") << false << QStringLiteral("Account deletion failed: ");
    }
    void aFailedDeletionKeepsTheSession() {
        QFETCH(bool, serverAnswers);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // The 500 body "account is locked" is expected appended to the message; in the refused row
        // the message only has to carry some text after the prefix.
        server.answerAlways({500, "account is locked", "text/plain", 0});
        Fixture f(serverAnswers ? server.baseUrl() : refusedBaseUrl());
        f.signIn();
        f.auth->deleteAccount();
        QTRY_COMPARE(f.states->size(), 1);
        const AuthState state = f.state(0);
        QCOMPARE(state.status(), AuthStatus::error);
        if (serverAnswers) {
            QCOMPARE(state.errorMessage(), message);
        } else {
            QVERIFY2(state.errorMessage().startsWith(message) && state.errorMessage().size() > message.size(),
                     qPrintable(state.errorMessage()));
        }
        // The message of the failure is only in the broadcast.
        QCOMPARE(f.auth->currentState(), AuthState::errorState(QStringLiteral("Unknown error")));
        // The token survives the failure both in memory and in the stored file.
        QCOMPARE(f.auth->sessionToken(), kToken);
        QCOMPARE(PreferencesStore(f.store.filePath()).getString(prefs::kSessionToken), kToken);

        // From the error state, signing out still leads to signed out.
        f.auth->signOut();
        QTRY_COMPARE(f.states->size(), 2);
        // Signing out leads to signed out even from the error state.
        QCOMPARE(f.state(1), AuthState::signedOutState());
    }

    void theTokenNeverReachesTheLog() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        server.answerAlways({500, "nope", "text/plain", 0});
        LogCapture log;
        {
            // Covers a failed deletion, a session restored from the store and a sign-out with
            // revocation, all of which log while handling the token.
            Fixture f(server.baseUrl());
            f.signIn();
            f.auth->deleteAccount();
            QTRY_COMPARE(f.states->size(), 1);
            // A second fixture with its own folder, where the token is placed in the store
            // directly so init restores it; the two states awaited are init's signed-in and
            // signOut's signed-out.
            Fixture restored(server.baseUrl());
            restored.store.setString(prefs::kSessionToken, kToken);
            restored.auth->init();
            restored.auth->signOut();
            QTRY_COMPARE(restored.states->size(), 2);
        }
        // An empty log would pass the loop below without checking anything.
        QVERIFY(!log.lines().isEmpty());
        for (const QString& line : log.lines()) QVERIFY2(!line.contains(kToken), qPrintable(line));
    }
};

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Each test object runs in its own block and is destroyed before the next; ORing the results
    // makes any failing class give a nonzero exit.
    int status = 0;
    {
        WebServiceConfigTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        UpdateServiceTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        AuthServiceTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "web_services_test.moc"
