/*
 * Mirrors the account service's state for the settings screen and runs an e-mail sign-in through
 * the sign-in client. _apply keeps the latest AuthState and decides which user is shown. signIn
 * checks its inputs, marks a sign-in as running, and when the client answers hands the session to
 * the account service, whose state change then reaches _apply through the connection made in
 * setServices. Every attempt, successful or not, ends in _finishSignIn, which clears the running
 * flag and sets the message.
 */
#include "screens/account_block.h"

#include <exception>

#include "services/app_log.h"
#include "services/auth_service.h"
#include "services/sign_in_client.h"

namespace hueloom::app {

namespace {
const QString kApple = QStringLiteral("apple");
const QString kGoogle = QStringLiteral("google");
// Our own accounts: an e-mail address and a password.
const QString kPassword = QStringLiteral("password");
const char* const kMissingFields = QT_TRANSLATE_NOOP("hueloom::app::AccountBlock", "Enter your e-mail and password.");
const char* const kNoService = QT_TRANSLATE_NOOP("hueloom::app::AccountBlock", "Signing in is not available.");
const char* const kCannotKeep = QT_TRANSLATE_NOOP("hueloom::app::AccountBlock", "Signed in, but the session could not be kept on this computer.");
}  // namespace

AccountBlock::AccountBlock(QObject* parent) : QObject(parent) {}

void AccountBlock::setServices(AuthService* auth, SignInClient* signInClient) {
    // Drops the previous service's connection, so its later states no longer reach this block.
    if (_auth) disconnect(_auth, nullptr, this, nullptr);
    _auth = auth;
    _signInClient = signInClient;
    if (auth) {
        connect(auth, &AuthService::authStateChanged, this, &AccountBlock::_apply);
        _apply(auth->currentState());
    } else {
        // Without a service the block shows signed out, so no user is left over from the previous
        // service.
        _apply(AuthState::signedOutState());
    }
}

QString AccountBlock::providerNameOf(const QString& provider) {
    if (provider == kApple) return QStringLiteral("Apple");
    if (provider == kPassword) return tr("e-mail");
    // Accounts of other providers, and an unknown provider, read as Google.
    return QStringLiteral("Google");
}

QString AccountBlock::providerIconOf(const QString& provider) {
    if (provider == kApple) return kApple;
    if (provider == kPassword) return QStringLiteral("mail");
    return kGoogle;
}

QString AccountBlock::serviceAddress() const { return _signInClient ? _signInClient->serviceAddress() : QString(); }

void AccountBlock::_apply(const AuthState& state) {
    _state = state;
    if (state.status() == AuthStatus::signedIn) {
        // A signed-in state without a user still counts as signed in, with an empty e-mail and
        // Google as its provider.
        _shownUser = state.user().value_or(AuthUser{});
    } else if (state.status() != AuthStatus::error || !_auth || !_auth->sessionToken()) {
        _shownUser.reset();
    }
    emit changed();
}

void AccountBlock::signIn(const QString& email, const QString& password) {
    // A second sign-in while one runs is ignored, and the shown message is left alone.
    if (_signingIn) return;
    if (!_auth || !_signInClient) {
        _finishSignIn(tr(kNoService));
        return;
    }
    if (email.trimmed().isEmpty() || password.isEmpty()) {
        _finishSignIn(tr(kMissingFields));
        return;
    }
    _signingIn = true;
    _signInError.clear();
    emit signInChanged();
    // Only the e-mail is trimmed; the password is sent as typed, surrounding spaces included.
    _signInClient->signIn(email.trimmed(), password, [self = QPointer(this)](SignInResult result) {
        if (!self) return;
        if (!result.session) {
            self->_finishSignIn(result.errorMessage);
            return;
        }
        if (!self->_auth) {
            self->_finishSignIn(tr(kNoService));
            return;
        }
        // If keeping the session throws, the sign-in ends with a message and signInSucceeded is
        // not emitted.
        try {
            self->_auth->establishSession(*result.session);
        } catch (const std::exception& error) {
            appLog(QStringLiteral("AccountBlock: cannot keep the session: ") + QString::fromUtf8(error.what()));
            self->_finishSignIn(tr(kCannotKeep));
            return;
        }
        self->_finishSignIn(QString());
        emit self->signInSucceeded();
    });
}

void AccountBlock::_finishSignIn(const QString& error) {
    _signingIn = false;
    _signInError = error;
    emit signInChanged();
}

void AccountBlock::clearSignInError() {
    if (_signInError.isEmpty()) return;
    _signInError.clear();
    emit signInChanged();
}

void AccountBlock::signOut() {
    if (_auth) _auth->signOut();
}

void AccountBlock::deleteAccount() {
    if (_auth) _auth->deleteAccount();
}

}  // namespace hueloom::app
