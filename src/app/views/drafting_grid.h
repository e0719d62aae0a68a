#pragma once
// The dark backdrop behind the picture: near-black #141210 with faint lines
// every 20 px and stronger ones every 100 px, anchored at the top-left and
// still while the picture is zoomed or panned. Redrawn only when resized.
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace hueloom::app {

class DraftingGrid : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit DraftingGrid(QQuickItem* parent = nullptr);
    void paint(QPainter* painter) override;
};

}  // namespace hueloom::app
