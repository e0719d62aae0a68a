#pragma once
// Files dropped onto the window. Watches the window's drag and drop events
// without taking them away from the views, and announces the local files of
// every drop.
#include <QObject>
#include <QStringList>

class QWindow;

namespace hueloom::app {

class FileDropService : public QObject {
    Q_OBJECT
public:
    explicit FileDropService(QWindow& window, QObject* parent = nullptr);

    // The local files among the dropped URLs, in drop order.
    static QStringList localFiles(const QList<QUrl>& urls);

signals:
    void filesDropped(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace hueloom::app
