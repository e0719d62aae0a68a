#pragma once
// Telling "the service could not be reached" apart from "the service
// answered badly": the painter is told about a missing connection only for
// the first kind.
#include <QNetworkReply>

namespace hueloom::app {

// Failures of reaching the service at all: no route, refused, name lookup, proxy.
bool isConnectionFailure(QNetworkReply::NetworkError error);

}  // namespace hueloom::app
