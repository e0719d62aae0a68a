#pragma once
// The signed-in account: the session token the web-service clients send as
// "Authorization: Bearer <token>", the user, and a broadcast of every state
// change. The token is never written to the debug log.
#include <QNetworkAccessManager>
#include <QObject>
#include <optional>

#include "services/auth_state.h"
#include "services/preferences_store.h"
#include "services/web_service_config.h"

namespace hueloom::app {

struct AccountSession {
    QString token;
    QString email;
    QString provider;
    QString id;
};

class AuthService : public QObject {
    Q_OBJECT
public:
    AuthService(PreferencesStore& store, WebServiceConfig config, QNetworkAccessManager& network,
                QObject* parent = nullptr);

    // Restores a stored session; without a stored token the service stays signed out.
    void init();
    // Stores the session's four keys and announces the signed-in user.
    // Throws PreferenceWriteError when the session cannot be stored.
    void establishSession(const AccountSession& session);

    const std::optional<QString>& sessionToken() const { return _sessionToken; }
    AuthState currentState() const;

    // Removes the stored session, forgets it and announces `signedOut`; the
    // service is asked to revoke the token (best effort: signing out never
    // waits for it nor fails because of it, offline included).
    void signOut();
    // Deletes the account on the web service; the outcome arrives as a broadcast state.
    void deleteAccount();

signals:
    // Every later state, delivered asynchronously in order of emission (no replay).
    void authStateChanged(const hueloom::app::AuthState& state);

private:
    void emitState(const AuthState& state);
    void onDeleteFinished(class QNetworkReply* reply);
    void forgetSession();
    void revokeOnService(const QString& token);

    PreferencesStore& _store;
    WebServiceConfig _config;
    QNetworkAccessManager& _network;
    std::optional<QString> _sessionToken;
    std::optional<AuthUser> _user;
    AuthStatus _status = AuthStatus::signedOut;
};

}  // namespace hueloom::app
