/*
 * Watches a window's events for drops and emits the local paths each drop carries. Non-local URLs
 * are left out, and a drop with no local file emits nothing.
 */
#include "platform/file_drop_service.h"

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>

namespace hueloom::app {

FileDropService::FileDropService(QWindow& window, QObject* parent) : QObject(parent) {
    window.installEventFilter(this);
}

QStringList FileDropService::localFiles(const QList<QUrl>& urls) {
    QStringList paths;
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    }
    return paths;
}

bool FileDropService::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Drop) {
        const auto* drop = static_cast<QDropEvent*>(event);
        const QStringList paths = drop->mimeData() ? localFiles(drop->mimeData()->urls()) : QStringList();
        if (!paths.isEmpty()) emit filesDropped(paths);
    }
    // Passing the event on, never consuming it, lets the window's items still handle the drop.
    return QObject::eventFilter(watched, event);
}

}  // namespace hueloom::app
