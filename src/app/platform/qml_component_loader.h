#pragma once
// Makes an object from a QML component without ever taking the process down
// with it. A component whose file or one of whose imports cannot be loaded
// (a QML module that is not installed, a syntax error) is reported as text
// for the log and the caller gets nothing; Qt itself must never be asked to
// instantiate such a component, which it does not survive.
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QObject;
class QQmlEngine;

namespace hueloom::app {

struct ComponentResult {
    QObject* object = nullptr;  // owned by the caller; null on failure
    QString error;              // one line, empty on success
};

// Loads `source` synchronously in `engine` and creates its object with the
// initial properties. Never returns an object for a component in error.
ComponentResult createComponentObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& initialProperties = {});

// Compiles `source` without creating anything: empty when it loads, else why not.
QString componentLoadError(QQmlEngine& engine, const QUrl& source);

}  // namespace hueloom::app
