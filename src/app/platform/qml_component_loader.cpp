#include "platform/qml_component_loader.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>

namespace hueloom::app {

namespace {

// "file:line: message; file:line: message": Qt's own words name the missing
// module ("module \"Qt.labs.folderlistmodel\" is not installed").
QString describeErrors(const QList<QQmlError>& errors) {
    QStringList lines;
    for (const QQmlError& error : errors) lines.append(error.toString());
    return lines.isEmpty() ? QStringLiteral("unknown error") : lines.join(QStringLiteral("; "));
}

}  // namespace

QString componentLoadError(QQmlEngine& engine, const QUrl& source) {
    QQmlComponent component(&engine, source, QQmlComponent::PreferSynchronous);
    if (component.isLoading()) return QStringLiteral("%1 is still loading").arg(source.toString());
    return component.status() == QQmlComponent::Ready ? QString() : describeErrors(component.errors());
}

ComponentResult createComponentObject(QQmlEngine& engine, const QUrl& source, const QVariantMap& initialProperties) {
    QQmlComponent component(&engine, source, QQmlComponent::PreferSynchronous);
    if (component.isLoading()) {
        return {nullptr, QStringLiteral("%1 is still loading; only local components are used").arg(source.toString())};
    }
    // Qt 6.4 dereferences a null compilation unit when asked to create from a
    // component in error, so the status is checked first.
    if (component.status() != QQmlComponent::Ready) return {nullptr, describeErrors(component.errors())};
    QObject* object = component.createWithInitialProperties(initialProperties);
    if (object == nullptr) return {nullptr, describeErrors(component.errors())};
    return {object, {}};
}

}  // namespace hueloom::app
