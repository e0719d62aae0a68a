#pragma once
// Where the web service lives. The base URL is a setting with a built-in
// HTTPS default; a self-hosting painter (or a test) points it elsewhere in a
// small file of its own beside the preferences, so resetting the preferences
// never loses it. Plain HTTP is accepted only for loopback hosts: anything
// else would send the session token readable on the network.
#include <QString>
#include <QUrl>

namespace hueloom::app {

class WebServiceConfig {
public:
    static const QString kDefaultBaseUrl;

    // The built-in default.
    WebServiceConfig();

    // Reads "<folder>/web_service.json" ({"baseUrl": "..."}); a missing file
    // gives the default, an unusable one is logged and gives the default.
    static WebServiceConfig loadFrom(const QString& folder);
    // The file beside the preferences store.
    static QString defaultFolder();

    // Stores the URL atomically for later runs; false (and nothing changed)
    // when the URL is not acceptable or the write fails.
    static bool saveTo(const QString& folder, const QString& baseUrl);

    // True for https URLs, and for http URLs whose host is a loopback address.
    static bool isAcceptableBaseUrl(const QUrl& url);

    QUrl baseUrl() const { return _baseUrl; }
    // The base URL with the path appended ("/version" → ".../version").
    QUrl endpoint(const QString& path) const;

private:
    explicit WebServiceConfig(QUrl baseUrl) : _baseUrl(std::move(baseUrl)) {}
    QUrl _baseUrl;
};

}  // namespace hueloom::app
