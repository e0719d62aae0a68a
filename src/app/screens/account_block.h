#pragma once
// The account block of the settings: follows every account state the
// account service announces, says how the user signed in, and carries the
// commands: sign in (with an e-mail and a password), sign out, delete the
// account. A sign-in's password is handed straight to the sign-in client and
// kept nowhere here.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "services/auth_service.h"
#include "services/auth_state.h"
#include "services/sign_in_client.h"

namespace hueloom::app {

class AccountBlock : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The account block is made by the settings content")

    Q_PROPERTY(bool available READ available NOTIFY changed)
    Q_PROPERTY(hueloom::app::AuthStatusNames::AuthStatus status READ status NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString email READ email NOTIFY changed)
    // "Apple", "Google" or "e-mail": the end of "Signed in with …".
    Q_PROPERTY(QString providerName READ providerName NOTIFY changed)
    // The small mark beside it: "apple", "google" or "mail".
    Q_PROPERTY(QString providerIcon READ providerIcon NOTIFY changed)
    // The message of an account state that reports a failure (a failed deletion).
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(bool signingIn READ signingIn NOTIFY signInChanged)
    Q_PROPERTY(QString signInError READ signInError NOTIFY signInChanged)
    Q_PROPERTY(QString serviceAddress READ serviceAddress NOTIFY changed)

public:
    explicit AccountBlock(QObject* parent = nullptr);

    // Starts following `auth`: its current state now, every later one as it comes.
    void setServices(AuthService* auth, SignInClient* signInClient);

    // Sends the e-mail and password to the service; on success the account
    // service keeps the session and announces it, and signInSucceeded follows.
    Q_INVOKABLE void signIn(const QString& email, const QString& password);
    Q_INVOKABLE void signOut();
    Q_INVOKABLE void deleteAccount();
    // Forgets the last sign-in's message (the dialog opened afresh).
    Q_INVOKABLE void clearSignInError();

    // How a provider is named after "Signed in with ".
    static QString providerNameOf(const QString& provider);
    static QString providerIconOf(const QString& provider);

    bool available() const { return _auth != nullptr; }
    AuthStatus status() const { return _state.status(); }
    // Also true after a failed deletion: the account is still signed in then.
    bool signedIn() const { return _shownUser.has_value(); }
    QString email() const { return _shownUser ? _shownUser->email : QString(); }
    QString providerName() const { return providerNameOf(_shownUser ? _shownUser->provider : QString()); }
    QString providerIcon() const { return providerIconOf(_shownUser ? _shownUser->provider : QString()); }
    QString errorMessage() const { return _state.errorMessage(); }
    bool signingIn() const { return _signingIn; }
    QString signInError() const { return _signInError; }
    QString serviceAddress() const;

signals:
    void changed();
    void signInChanged();
    void signInSucceeded();

private:
    void _apply(const AuthState& state);
    void _finishSignIn(const QString& error);

    QPointer<AuthService> _auth;
    QPointer<SignInClient> _signInClient;
    AuthState _state;
    // The user the block shows: the signed-in one, kept through an error
    // state while the account service still holds the session.
    std::optional<AuthUser> _shownUser;
    bool _signingIn = false;
    QString _signInError;
};

}  // namespace hueloom::app
