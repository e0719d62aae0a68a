#pragma once
// Haptic feedback. A desktop has no haptic device, so a tick is only
// announced (views and tests can observe it); nothing is felt.
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace hueloom::app {

class Haptics : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Haptics(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void selectionClick() { emit selectionClicked(); }
    Q_INVOKABLE void lightImpact() { emit lightImpacted(); }

signals:
    void selectionClicked();
    void lightImpacted();
};

}  // namespace hueloom::app
