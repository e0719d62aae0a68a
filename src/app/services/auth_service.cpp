#include "services/auth_service.h"

#include <QNetworkReply>
#include <QNetworkRequest>

#include "services/app_log.h"
#include "services/preference_keys.h"

namespace hueloom::app {

namespace {
const QString kDeletePath = QStringLiteral("/auth/account");
const QString kLogoutPath = QStringLiteral("/auth/logout");
// A revocation nobody waits for still gives up in the end.
constexpr int kLogoutTimeoutMs = 15000;
const QString kNotSignedIn = QStringLiteral("Not signed in");
const QString kDeletionFailed = QStringLiteral("Account deletion failed: ");
const QString kUnknownError = QStringLiteral("Unknown error");
constexpr int kHttpOk = 200;
}  // namespace

AuthService::AuthService(PreferencesStore& store, WebServiceConfig config, QNetworkAccessManager& network,
                         QObject* parent)
    : QObject(parent), _store(store), _config(std::move(config)), _network(network) {
    qRegisterMetaType<AuthState>();
}

void AuthService::init() {
    const std::optional<QString> token = _store.getString(prefs::kSessionToken);
    if (!token) return;
    AuthUser user{_store.getString(prefs::kUserEmail).value_or(QString()),
                  _store.getString(prefs::kUserProvider).value_or(QString())};
    _sessionToken = *token;
    _user = user;
    emitState(AuthState::signedInState(std::move(user)));
}

void AuthService::establishSession(const AccountSession& session) {
    // One write, so the token is never stored without the account it belongs to.
    _store.setStrings({{prefs::kSessionToken, session.token},
                       {prefs::kUserEmail, session.email},
                       {prefs::kUserProvider, session.provider},
                       {prefs::kUserId, session.id}});
    _sessionToken = session.token;
    _user = AuthUser{session.email, session.provider};
    emitState(AuthState::signedInState(*_user));
}

AuthState AuthService::currentState() const {
    switch (_status) {
    case AuthStatus::signedIn: return AuthState::signedInState(_user.value_or(AuthUser{}));
    case AuthStatus::error: return AuthState::errorState(kUnknownError);
    case AuthStatus::signingIn: return AuthState::signingInState();
    case AuthStatus::signedOut: break;
    }
    return AuthState::signedOutState();
}

// A session that cannot be removed from the file is logged and still
// forgotten here: the painter asked to be signed out.
void AuthService::signOut() {
    // Signing out on this computer alone would leave the token valid on the
    // service for months, usable by anyone who copied it.
    if (_sessionToken) revokeOnService(*_sessionToken);
    forgetSession();
}

void AuthService::revokeOnService(const QString& token) {
    QNetworkRequest request(_config.endpoint(kLogoutPath));
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(kLogoutTimeoutMs);
    QNetworkReply* reply = _network.post(request, QByteArray("{}"));
    connect(reply, &QNetworkReply::finished, reply, [reply] {
        reply->deleteLater();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid() && status.toInt() == kHttpOk) return;
        appLog(QStringLiteral("AuthService: the service did not revoke the session: %1")
                   .arg(status.isValid() ? QStringLiteral("HTTP %1").arg(status.toInt()) : reply->errorString()));
    });
}

void AuthService::forgetSession() {
    try {
        _store.removeKeys({prefs::kSessionToken, prefs::kUserEmail, prefs::kUserProvider, prefs::kUserId});
    } catch (const PreferenceWriteError& error) {
        appLog(QStringLiteral("AuthService: could not remove the session on sign-out: %1")
                   .arg(QString::fromStdString(error.what())));
    }
    _sessionToken.reset();
    _user.reset();
    emitState(AuthState::signedOutState());
}

void AuthService::deleteAccount() {
    if (!_sessionToken) {
        emitState(AuthState::errorState(kNotSignedIn));
        return;
    }
    QNetworkRequest request(_config.endpoint(kDeletePath));
    request.setRawHeader("Authorization", "Bearer " + _sessionToken->toUtf8());
    // Account deletion waits as long as the service takes: no time-out.
    request.setTransferTimeout(0);
    QNetworkReply* reply = _network.deleteResource(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onDeleteFinished(reply); });
}

void AuthService::onDeleteFinished(QNetworkReply* reply) {
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->readAll();
    if (!status.isValid()) {
        appLog(QStringLiteral("AuthService: account deletion request failed: %1").arg(reply->errorString()));
        emitState(AuthState::errorState(kDeletionFailed + reply->errorString()));
        return;
    }
    if (status.toInt() == kHttpOk) {
        forgetSession();  // the service has revoked every token of the account
        return;
    }
    appLog(QStringLiteral("AuthService: account deletion answered HTTP %1").arg(status.toInt()));
    emitState(AuthState::errorState(kDeletionFailed + QString::fromUtf8(body)));
}

// The status changes at once; listeners hear of it from the event loop, in
// order, so a listener never runs inside the operation that changed the state.
void AuthService::emitState(const AuthState& state) {
    _status = state.status();
    QMetaObject::invokeMethod(
        this, [this, state] { emit authStateChanged(state); }, Qt::QueuedConnection);
}

}  // namespace hueloom::app
