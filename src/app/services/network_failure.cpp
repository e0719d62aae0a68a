/*
 * Sorts Qt network error codes: the seven listed ones mean the service was never reached and give
 * true; every other code, including HTTP-level and content errors, gives false.
 */
#include "services/network_failure.h"

namespace hueloom::app {

bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return true;
    default:
        return false;
    }
}

}  // namespace hueloom::app
