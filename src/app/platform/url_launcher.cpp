#include "platform/url_launcher.h"

#include <QDesktopServices>

#include "services/app_log.h"

namespace hueloom::app {

bool UrlLauncher::openUrl(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    // A download link comes from the web service: never let it start a local program.
    if (!url.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))) {
        appLog(QStringLiteral("UrlLauncher: refused to open \"%1\"").arg(url.toString()));
        return false;
    }
    if (!QDesktopServices::openUrl(url)) {
        appLog(QStringLiteral("UrlLauncher: the desktop could not open \"%1\"").arg(url.toString()));
        return false;
    }
    return true;
}

}  // namespace hueloom::app
