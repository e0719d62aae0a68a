#pragma once
// Opens a web page in the user's browser.
#include <QObject>
#include <QUrl>

namespace hueloom::app {

class UrlLauncher : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Only http and https pages are opened; false when refused or the desktop failed.
    Q_INVOKABLE bool openUrl(const QUrl& url) const;
};

}  // namespace hueloom::app
