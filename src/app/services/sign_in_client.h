#pragma once
// Signs in with an e-mail and a password: POST /auth/login on the configured
// web service, which answers with a session token and the user. Only the
// service's base URL is ever asked (https, or plain http on loopback, as the
// configuration allows). The password lives only in the request body: it is
// never kept, logged or put into a message; the token is never logged.
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "services/auth_service.h"
#include "services/web_service_config.h"

namespace hueloom::app {

struct SignInResult {
    std::optional<AccountSession> session;  // set on success
    QString errorMessage;                   // what the painter is told otherwise
};

class SignInClient : public QObject {
    Q_OBJECT
public:
    // A sign-in that has not been answered after this long is given up.
    static constexpr int kTimeoutMs = 15000;

    SignInClient(WebServiceConfig config, QNetworkAccessManager& network, int timeoutMs = kTimeoutMs,
                 QObject* parent = nullptr);

    // The address shown in the sign-in dialog, so the painter sees where the password goes.
    QString serviceAddress() const;
    // `done` runs once, on this object's thread, with the session or the message.
    void signIn(const QString& email, const QString& password, std::function<void(SignInResult)> done);

private:
    WebServiceConfig _config;
    QNetworkAccessManager& _network;
    int _timeoutMs;
};

// The painter's message for an answer of the login endpoint other than 200.
QString signInFailureMessage(int httpStatus, const QByteArray& retryAfter);

}  // namespace hueloom::app
