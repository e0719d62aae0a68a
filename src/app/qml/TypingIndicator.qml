// Three dots that brighten in turn while the mentor's answer has not begun:
// t runs from 0 to 1 every 1.2 s and dot i shows at
// 0.3 + 0.35 × (1 + sin(2π × frac(t + 0.2 i))). Animates only while shown.
import QtQuick
import Hueloom

Row {
    id: root
    spacing: 4

    property real t

    NumberAnimation on t {
        running: root.visible
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
    }

    Repeater {
        model: 3
        delegate: Rectangle {
            required property int index
            width: 7
            height: 7
            radius: 3.5
            color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.6)
            opacity: {
                const phase = root.t + 0.2 * index
                return 0.3 + 0.35 * (1 + Math.sin(2 * Math.PI * (phase - Math.floor(phase))))
            }
        }
    }
}
