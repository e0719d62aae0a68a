/*
 * An immutable account state that holds a status, plus a user only when signed in and a message
 * only in error. The full constructor is private, so the four static factories are the only way to
 * pair a status with its data. QML reads it through read-only gadget properties, and the
 * optional-returning getters serve C++ callers.
 */
#pragma once
// The account state that the settings and the web-service clients follow.
#include <QMetaType>
#include <QObject>
#include <QString>
#include <optional>

namespace hueloom::app {

class AuthStatusNames {
    Q_GADGET
public:
    // Values in this order; QML reads them as AuthStatus.signedIn etc.
    enum AuthStatus { signedOut, signingIn, signedIn, error };
    // Q_ENUM registers the enumerator names with the meta-object, which is what lets QML and
    // QVariant refer to the values by name.
    Q_ENUM(AuthStatus)
};
using AuthStatus = AuthStatusNames::AuthStatus;

struct AuthUser {
    QString email;     // empty when absent
    QString provider;  // how the user signed in; empty when absent
    bool operator==(const AuthUser&) const = default;
};

class AuthState {
    Q_GADGET
    Q_PROPERTY(hueloom::app::AuthStatusNames::AuthStatus status READ status CONSTANT)
    Q_PROPERTY(bool hasUser READ hasUser CONSTANT)
    Q_PROPERTY(QString email READ email CONSTANT)
    Q_PROPERTY(QString provider READ provider CONSTANT)
    Q_PROPERTY(QString errorMessage READ errorMessage CONSTANT)
public:
    // A default-constructed state has status signedOut and both optionals empty, so it compares
    // equal to signedOutState().
    AuthState() = default;
    // Each factory fills only the data its status allows: no user or message here or for
    // signingIn, a user only for signedIn and a message only for error.
    static AuthState signedOutState() { return AuthState(AuthStatus::signedOut, std::nullopt, std::nullopt); }
    static AuthState signingInState() { return AuthState(AuthStatus::signingIn, std::nullopt, std::nullopt); }
    static AuthState signedInState(AuthUser user) { return AuthState(AuthStatus::signedIn, std::move(user), std::nullopt); }
    static AuthState errorState(QString message) { return AuthState(AuthStatus::error, std::nullopt, std::move(message)); }

    AuthStatus status() const { return _status; }
    const std::optional<AuthUser>& user() const { return _user; }
    const std::optional<QString>& errorMessageIfAny() const { return _errorMessage; }
    bool hasUser() const { return _user.has_value(); }
    // Without a user this returns an empty QString, so an absent user and an empty email look the
    // same here; hasUser tells them apart.
    QString email() const { return _user ? _user->email : QString(); }
    QString provider() const { return _user ? _user->provider : QString(); }
    QString errorMessage() const { return _errorMessage.value_or(QString()); }
    // The defaulted comparison covers the status, the whole user (email and provider) and the
    // message, so two signedIn states for the same email and provider are equal.
    bool operator==(const AuthState&) const = default;

private:
    AuthState(AuthStatus status, std::optional<AuthUser> user, std::optional<QString> errorMessage)
        : _status(status), _user(std::move(user)), _errorMessage(std::move(errorMessage)) {}

    AuthStatus _status = AuthStatus::signedOut;
    std::optional<AuthUser> _user;
    std::optional<QString> _errorMessage;
};

}  // namespace hueloom::app

// Declaring the metatype lets an AuthState be held in a QVariant, which the gadget properties and
// signal arguments rely on.
Q_DECLARE_METATYPE(hueloom::app::AuthState)
