#pragma once
// Which screen fills the window. Each screen replaces the one before it;
// there is no history and no way back.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace hueloom::app {

class Navigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString currentScreen READ currentScreen NOTIFY currentScreenChanged)
public:
    explicit Navigator(QObject* parent = nullptr);

    QString currentScreen() const { return _currentScreen; }
    // Shows the named screen instead of the current one; unknown names are logged and ignored.
    Q_INVOKABLE void replaceWith(const QString& screen);

signals:
    void currentScreenChanged();

private:
    QString _currentScreen;
};

}  // namespace hueloom::app
