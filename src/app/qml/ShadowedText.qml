// White text with one soft black shadow, legible over the moving picture.
import QtQuick
import Qt5Compat.GraphicalEffects

Text {
    id: label
    color: "white"
    layer.enabled: true
    layer.effect: DropShadow {
        color: Qt.rgba(0, 0, 0, 0.7)
        radius: 8
        samples: 17
        horizontalOffset: 0
        verticalOffset: 0
        transparentBorder: true
    }
}
