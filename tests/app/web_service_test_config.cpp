/*
 * Builds a test's WebServiceConfig by saving the URL to a temporary folder, then loading it back.
 */
#include "web_service_test_config.h"

#include <QTemporaryDir>

namespace hueloom::testing {

app::WebServiceConfig configFor(const QString& baseUrl) {
    QTemporaryDir dir;
    if (!app::WebServiceConfig::saveTo(dir.path(), baseUrl)) qFatal("cannot store the test base URL");
    return app::WebServiceConfig::loadFrom(dir.path());
}

}  // namespace hueloom::testing
