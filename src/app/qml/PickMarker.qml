// The mark left where the user picked: a small ring with a cross, centred on
// `position` (screen-area coordinates). Never takes pointer events.
import QtQuick

Item {
    id: marker

    property point position
    property bool markerVisible: false
    property real markerOpacity: 1

    readonly property real markerSize: 12

    x: position.x - markerSize / 2
    y: position.y - markerSize / 2
    width: markerSize
    height: markerSize
    enabled: false
    visible: markerVisible && markerOpacity > 0
    opacity: markerOpacity

    Behavior on opacity {
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    Canvas {
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const c = marker.markerSize / 2
            ctx.beginPath()
            ctx.arc(c, c, 5, 0, 2 * Math.PI)
            ctx.strokeStyle = Qt.rgba(0, 0, 0, 0.5)
            ctx.lineWidth = 2
            ctx.stroke()
            ctx.strokeStyle = Qt.rgba(1, 1, 1, 0.9)
            ctx.lineWidth = 1
            ctx.stroke()
            // Half-length of the cross: a third of the marker, halved.
            const half = marker.markerSize / 3 / 2
            ctx.lineCap = "round"
            ctx.beginPath()
            ctx.moveTo(c - half, c)
            ctx.lineTo(c + half, c)
            ctx.moveTo(c, c - half)
            ctx.lineTo(c, c + half)
            ctx.stroke()
        }
    }
}
