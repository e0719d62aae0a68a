#pragma once
// The gamut wheel of a GamutWheelSession, drawn by gamut_wheel_painting and
// redrawn whenever the session's wheel changes. Empty while it has none.
#include <QColor>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

#include "screens/gamut_wheel_session.h"

namespace hueloom::app {

class GamutWheelView : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(hueloom::app::GamutWheelSession* session READ session WRITE setSession NOTIFY sessionChanged)
    // The legend's samples: the grey of what is out of reach (a close cell is
    // its colour half mixed with it).
    Q_PROPERTY(QColor outOfReachColor READ outOfReachColor CONSTANT)

public:
    explicit GamutWheelView(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;

    GamutWheelSession* session() const { return _session; }
    void setSession(GamutWheelSession* session);
    QColor outOfReachColor() const;

signals:
    void sessionChanged();

private:
    QPointer<GamutWheelSession> _session;
};

}  // namespace hueloom::app
