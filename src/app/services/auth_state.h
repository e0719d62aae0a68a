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
    AuthState() = default;
    static AuthState signedOutState() { return AuthState(AuthStatus::signedOut, std::nullopt, std::nullopt); }
    static AuthState signingInState() { return AuthState(AuthStatus::signingIn, std::nullopt, std::nullopt); }
    static AuthState signedInState(AuthUser user) { return AuthState(AuthStatus::signedIn, std::move(user), std::nullopt); }
    static AuthState errorState(QString message) { return AuthState(AuthStatus::error, std::nullopt, std::move(message)); }

    AuthStatus status() const { return status_; }
    const std::optional<AuthUser>& user() const { return user_; }
    const std::optional<QString>& errorMessageIfAny() const { return errorMessage_; }
    bool hasUser() const { return user_.has_value(); }
    QString email() const { return user_ ? user_->email : QString(); }
    QString provider() const { return user_ ? user_->provider : QString(); }
    QString errorMessage() const { return errorMessage_.value_or(QString()); }
    bool operator==(const AuthState&) const = default;

private:
    AuthState(AuthStatus status, std::optional<AuthUser> user, std::optional<QString> errorMessage)
        : status_(status), user_(std::move(user)), errorMessage_(std::move(errorMessage)) {}

    AuthStatus status_ = AuthStatus::signedOut;
    std::optional<AuthUser> user_;
    std::optional<QString> errorMessage_;
};

}  // namespace hueloom::app

Q_DECLARE_METATYPE(hueloom::app::AuthState)
