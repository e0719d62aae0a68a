// Signing in, out and deleting the account from the settings' account block,
// against a real HTTP server on loopback: what is sent, what the painter is
// told, what is kept in the preferences file, and what never reaches the log.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

#include "log_capture.h"
#include "scripted_http_server.h"
#include "web_service_test_config.h"
#include "screens/account_block.h"
#include "services/auth_service.h"
#include "services/preference_keys.h"
#include "services/preferences_store.h"
#include "services/sign_in_client.h"
#include "services/web_service_config.h"

using namespace hueloom::app;
using hueloom::test::LogCapture;
using hueloom::testing::configFor;
using hueloom::testing::HttpRequest;
using hueloom::testing::HttpResponse;
using hueloom::testing::ScriptedHttpServer;

namespace {

// The log, the error messages and the preferences file are searched for these exact strings, so a
// leak shows up as a literal match.
const QString kEmail = QStringLiteral("ada@example.org");
const QString kPassword = QStringLiteral("pw-Sekrit-4711");
const QString kToken = QStringLiteral("tok-9f8e7d6c5b4a-secret");
// The failure rows use this client timeout, so the "never answers" case ends well before the
// server's 60000 delay.
constexpr int kShortTimeoutMs = 600;

// Builds a base URL on loopback at ScriptedHttpServer::refusedPort. The refused row and the
// AccountBlock tests use it where no request should succeed.
QString refusedBaseUrl() {
    return QStringLiteral("http://127.0.0.1:%1").arg(ScriptedHttpServer::refusedPort());
}

// Compact JSON for a successful login: a token plus a user object with id, email and provider. The
// default provider "password" is the one the block names "e-mail".
QByteArray loginAnswer(const QString& provider = QStringLiteral("password")) {
    return QJsonDocument(QJsonObject{{"token", kToken},
                                     {"user", QJsonObject{{"id", "u-42"}, {"email", kEmail}, {"provider", provider}}}})
        .toJson(QJsonDocument::Compact);
}

// The four preference keys a sign-in writes. Success must store all of them; failure and sign-out
// must leave none.
const QStringList kAccountKeys{prefs::kSessionToken, prefs::kUserEmail, prefs::kUserProvider, prefs::kUserId};

// Members are built in declaration order: store needs dir first, and the spy needs block. block is
// destroyed before auth and client, and those before store and network.
struct Fixture {
    QTemporaryDir dir;
    PreferencesStore store{dir.filePath(QStringLiteral("preferences.json"))};
    QNetworkAccessManager network;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<SignInClient> client;
    AccountBlock block;
    QSignalSpy succeeded{&block, &AccountBlock::signInSucceeded};

    // Both services get configFor(baseUrl), so login and account calls reach the same server.
    // setServices then connects the block to them.
    explicit Fixture(const QString& baseUrl, int timeoutMs = SignInClient::kTimeoutMs) {
        auth = std::make_unique<AuthService>(store, configFor(baseUrl), network);
        client = std::make_unique<SignInClient>(configFor(baseUrl), network, timeoutMs);
        block.setServices(auth.get(), client.get());
    }
    // Signs in and waits (bounded) until the attempt has ended.
    bool signIn(const QString& email = kEmail, const QString& password = kPassword) {
        block.signIn(email, password);
        // qWaitFor spins the event loop for up to 10 seconds until signingIn is false. It returns
        // false on timeout, which callers wrap in QVERIFY.
        return QTest::qWaitFor([this] { return !block.signingIn(); }, 10000);
    }
    QByteArray fileText() const {
        QFile file(store.filePath());
        // A missing or unreadable file yields an empty array, so the password check cannot fail
        // just because the file is absent.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

}  // namespace

class SignInTest : public QObject {
    Q_OBJECT

private slots:
    // A 200 keeps the four keys in a file only the user can read, and the
    // block shows the account; signing out removes all four again.
    void aSignInIsKeptAndASignOutForgetsIt() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // Every request gets the same 200 with no delay. The fourth field, which is 60000 in the
        // silent row, controls how late the server answers.
        server.answerAlways({200, loginAnswer(), "application/json", 0, {}});
        LogCapture log;
        Fixture f(server.baseUrl());
        // The address has spaces around it, yet the sent body must carry kEmail exactly, so the
        // block trims the address before sending.
        QVERIFY(f.signIn(QStringLiteral("  ada@example.org ")));
        QCOMPARE(f.block.signInError(), QString());
        QCOMPARE(f.succeeded.size(), 1);

        QCOMPARE(server.requests().size(), 1);
        const HttpRequest& request = server.requests()[0];
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/auth/login"));
        QVERIFY(request.headers.value("content-type").startsWith("application/json"));
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        QCOMPARE(sent.value("email").toString(), kEmail);
        QCOMPARE(sent.value("password").toString(), kPassword);

        // QTRY waits because the signed-in state can reach the block after signingIn has already
        // cleared.
        QTRY_VERIFY(f.block.signedIn());
        QCOMPARE(f.block.email(), kEmail);
        QCOMPARE(f.block.providerName(), QStringLiteral("e-mail"));
        QCOMPARE(f.auth->sessionToken(), kToken);

        // A second store opened on the same path proves the values were written to disk, not just
        // held in memory.
        PreferencesStore reopened(f.store.filePath());
        QCOMPARE(reopened.getString(prefs::kSessionToken), kToken);
        QCOMPARE(reopened.getString(prefs::kUserEmail), kEmail);
        QCOMPARE(reopened.getString(prefs::kUserProvider), QStringLiteral("password"));
        QCOMPARE(reopened.getString(prefs::kUserId), QStringLiteral("u-42"));
        QVERIFY(!f.fileText().contains(kPassword.toUtf8()));
        // Permission bits 0600 mean only the owning user can read or write the file.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(f.store.filePath()).constData(), &info), 0);
        QCOMPARE(info.st_mode & 0777, 0600u);

        f.block.signOut();
        QTRY_VERIFY(!f.block.signedIn());
        QCOMPARE(f.block.status(), AuthStatus::signedOut);
        PreferencesStore afterSignOut(f.store.filePath());
        // Each missing key is named in the failure message.
        for (const QString& key : kAccountKeys) QVERIFY2(!afterSignOut.contains(key), qPrintable(key));

        // No captured log line may contain the password or the token, including lines written
        // during sign-out.
        for (const QString& line : log.lines()) {
            QVERIFY2(!line.contains(kPassword) && !line.contains(kToken), qPrintable(line));
        }
    }

    // What the painter is told when the service says no or cannot be reached.
    // Nothing is kept, and neither the password nor anything else leaks into
    // the message, the log or the file.
    void failuresAreToldAndKeepNothing_data() {
        // The kind column picks the server setup. "answer" replies with the row's status,
        // "unreadable" sends a 200 without a token, "silent" delays the reply, and "refused"
        // targets the closed port. The 429 row shows the Retry-After seconds copied into the
        // message.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("retryAfter");
        QTest::addColumn<QString>("message");
        QTest::newRow("401") << "answer" << 401 << QByteArray() << "Wrong e-mail or password.";
        QTest::newRow("429 with Retry-After") << "answer" << 429 << QByteArray("37")
                                              << "Too many attempts. Try again in 37 s.";
        QTest::newRow("429 without Retry-After") << "answer" << 429 << QByteArray()
                                                 << "Too many attempts. Try again later.";
        QTest::newRow("500") << "answer" << 500 << QByteArray()
                             << "The service is unavailable (HTTP 500). Try again later.";
        QTest::newRow("200 without a token") << "unreadable" << 200 << QByteArray()
                                             << "The service's answer could not be read. Try again later.";
        QTest::newRow("never answers") << "silent" << 0 << QByteArray()
                                       << "The service did not answer. Try again later.";
        QTest::newRow("connection refused") << "refused" << 0 << QByteArray() << "No internet connection.";
    }
    void failuresAreToldAndKeepNothing() {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, retryAfter);
        QFETCH(QString, message);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // Starts from an error body. The unreadable row swaps in a user object without a token,
        // and the silent row replaces the whole reply with a valid login delayed 60 seconds.
        HttpResponse response{status, "{\"error\": \"x\"}", "application/json", 0, {}};
        if (!retryAfter.isEmpty()) response.headers.append({"Retry-After", retryAfter});
        if (kind == QLatin1String("unreadable")) response.body = "{\"user\": {\"id\": \"u\"}}";
        if (kind == QLatin1String("silent")) response = {200, loginAnswer(), "application/json", 60000, {}};
        server.answerAlways(response);
        LogCapture log;
        Fixture f(kind == QLatin1String("refused") ? refusedBaseUrl() : server.baseUrl(), kShortTimeoutMs);
        // A failed attempt must not change the auth state. The 20 ms wait lets queued signals
        // arrive before the spy is counted.
        QSignalSpy states(f.auth.get(), &AuthService::authStateChanged);

        QVERIFY(f.signIn());
        QCOMPARE(f.block.signInError(), message);
        QCOMPARE(f.succeeded.size(), 0);
        QVERIFY(!f.block.signedIn());
        QVERIFY(!f.auth->sessionToken());
        QTest::qWait(20);
        QCOMPARE(states.size(), 0);
        // Each key is checked against a freshly opened store, so the test sees what is on disk.
        for (const QString& key : kAccountKeys) QVERIFY(!PreferencesStore(f.store.filePath()).contains(key));
        for (const QString& line : log.lines()) QVERIFY2(!line.contains(kPassword), qPrintable(line));
        // The log must not be empty, so the password check above really inspected some lines.
        QVERIFY(!log.lines().isEmpty());

        // The dialog opened afresh shows no old message.
        f.block.clearSignInError();
        QCOMPARE(f.block.signInError(), QString());
    }

    void aSecondPressWhileSigningInSendsNothing() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // The 300 delay keeps the first request open, so the second press lands while signingIn is
        // still true.
        server.answerAlways({200, loginAnswer(), "application/json", 300, {}});
        Fixture f(server.baseUrl());
        f.block.signIn(kEmail, kPassword);
        QVERIFY(f.block.signingIn());
        f.block.signIn(kEmail, kPassword);
        QTRY_VERIFY(!f.block.signingIn());
        // One request and one success show the second press was dropped rather than queued.
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(f.succeeded.size(), 1);
    }

    // Whitespace alone counts as an empty address, and an empty password is refused too.
    void emptyFieldsAreNotSent_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::newRow("no e-mail") << "  " << "pw";
        QTest::newRow("no password") << "a@b.c" << "";
    }
    // The check runs before any request: signingIn never turns true, the message is set right
    // away, and after 50 ms the server has still received nothing.
    void emptyFieldsAreNotSent() {
        QFETCH(QString, email);
        QFETCH(QString, password);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        Fixture f(server.baseUrl());
        f.block.signIn(email, password);
        QVERIFY(!f.block.signingIn());
        QCOMPARE(f.block.signInError(), QStringLiteral("Enter your e-mail and password."));
        QTest::qWait(50);
        QVERIFY(server.requests().isEmpty());
    }

    // The address the dialog shows is the one the request goes to.
    void theDialogShowsTheConfiguredService() {
        ScriptedHttpServer server;
        QVERIFY(server.start());
        Fixture f(server.baseUrl());
        // Both sides are parsed as QUrl, so they are compared as URLs rather than raw strings.
        QCOMPARE(QUrl(f.block.serviceAddress()), QUrl(server.baseUrl()));
    }
};

class AccountBlockTest : public QObject {
    Q_OBJECT

private slots:
    // apple, google and password each have their own name and icon. Any other provider, including
    // an empty one, falls back to Google.
    void theProviderIsNamed_data() {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        QTest::newRow("apple") << "apple" << "Apple" << "apple";
        QTest::newRow("google") << "google" << "Google" << "google";
        QTest::newRow("our e-mail accounts") << "password" << "e-mail" << "mail";
        QTest::newRow("unknown provider") << "github" << "Google" << "google";
        QTest::newRow("no provider") << "" << "Google" << "google";
    }
    void theProviderIsNamed() {
        QFETCH(QString, provider);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        // establishSession stores the session without sending anything, so the refused URL is
        // enough here.
        Fixture f(refusedBaseUrl());
        f.auth->establishSession({kToken, kEmail, provider, QStringLiteral("u-1")});
        QTRY_VERIFY(f.block.signedIn());
        QCOMPARE(f.block.providerName(), name);
        QCOMPARE(f.block.providerIcon(), icon);
    }

    // The block follows states that come from elsewhere while it is shown.
    void followsSigningOutElsewhere() {
        // The store is seeded with three of the four keys before init reads it. The block already
        // connected updates through signals, hence QTRY.
        Fixture f(refusedBaseUrl());
        f.store.setString(prefs::kSessionToken, kToken);
        f.store.setString(prefs::kUserEmail, kEmail);
        f.store.setString(prefs::kUserProvider, QStringLiteral("apple"));
        f.auth->init();
        // A block made now starts from the current state.
        AccountBlock later;
        later.setServices(f.auth.get(), f.client.get());
        // A block connected after init reads the signed-in state at once, without waiting for a
        // signal.
        QVERIFY(later.signedIn());
        QTRY_VERIFY(f.block.signedIn());
        QCOMPARE(f.block.email(), kEmail);
        // signOut is called on the service, not the block, and both blocks must follow and clear
        // the address.
        f.auth->signOut();
        QTRY_VERIFY(!f.block.signedIn());
        QVERIFY(!later.signedIn());
        QCOMPARE(f.block.email(), QString());
    }

    // A 200 deletion signs the user out. A 500 keeps the session and sets an error made from a
    // fixed prefix and the response body.
    void deletingTheAccount_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("signedInAfter");
        QTest::addColumn<QString>("error");
        QTest::newRow("200") << 200 << false << "";
        QTest::newRow("500") << 500 << true << "Account deletion failed: locked";
    }
    void deletingTheAccount() {
        QFETCH(int, status);
        QFETCH(bool, signedInAfter);
        QFETCH(QString, error);
        ScriptedHttpServer server;
        QVERIFY(server.start());
        // The login path always succeeds; any other path gets the row's status with the plain-text
        // body "locked".
        server.setHandler([status](const HttpRequest& request) {
            if (request.path == "/auth/login") return HttpResponse{200, loginAnswer(), "application/json", 0, {}};
            return HttpResponse{status, "locked", "text/plain", 0, {}};
        });
        Fixture f(server.baseUrl());
        QVERIFY(f.signIn());
        QTRY_VERIFY(f.block.signedIn());
        f.block.deleteAccount();
        QTRY_COMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests()[1].method, QByteArray("DELETE"));
        // The second request must be a DELETE carrying the stored token as a Bearer authorization
        // header.
        QCOMPARE(server.requests()[1].headers.value("authorization"), "Bearer " + kToken.toUtf8());
        QTRY_COMPARE(f.block.status(), signedInAfter ? AuthStatus::error : AuthStatus::signedOut);
        QCOMPARE(f.block.errorMessage(), error);
        // A failed deletion leaves the account signed in, and the block says so.
        QCOMPARE(f.block.signedIn(), signedInAfter);
        QCOMPARE(f.block.email(), signedInAfter ? kEmail : QString());
        // The token stays in the file only when the deletion failed.
        QCOMPARE(PreferencesStore(f.store.filePath()).contains(prefs::kSessionToken), signedInAfter);
    }
};

// One QCoreApplication serves two test classes, each run through qExec in its own scope so it is
// destroyed before the next starts. The results are ORed together, so any failed function gives a
// nonzero exit code.
int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    int status = 0;
    {
        SignInTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    {
        AccountBlockTest test;
        status |= QTest::qExec(&test, argc, argv);
    }
    return status;
}

#include "sign_in_test.moc"
