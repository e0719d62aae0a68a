#pragma once
// The web service configuration of a test: the application's own
// `WebServiceConfig`, read back from a file that names `baseUrl`, so a test
// goes through the same checks a painter's `web_service.json` does.
#include <QString>

#include "services/web_service_config.h"

namespace hueloom::testing {

// Ends the test program when the URL is refused (only loopback http is accepted).
app::WebServiceConfig configFor(const QString& baseUrl);

}  // namespace hueloom::testing
