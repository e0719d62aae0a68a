// The loupe's crosshair: a cross over a 12 × 12 box, and, when more than one
// pixel is sampled, the sampling disc at the loupe's magnification.
import QtQuick
import Hueloom

Item {
    id: crosshair

    property int samplingRadius: 1
    readonly property real circleRadius: OverlayGeometry.crosshairCircleRadius(samplingRadius)

    width: 12
    height: 12

    Canvas {
        id: cross
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.lineCap = "round"
            const passes = [[Qt.rgba(0, 0, 0, 0.5), 2.5], [Qt.rgba(1, 1, 1, 1), 1.5]]
            for (const [colour, lineWidth] of passes) {
                ctx.strokeStyle = colour
                ctx.lineWidth = lineWidth
                ctx.beginPath()
                ctx.moveTo(0, height / 2)
                ctx.lineTo(width, height / 2)
                ctx.moveTo(width / 2, 0)
                ctx.lineTo(width / 2, height)
                ctx.stroke()
            }
        }
    }

    // Reaches beyond the 12 × 12 box. The border lies inside the rectangle,
    // so it is half a stroke larger for the stroke to be centred on the radius.
    Rectangle {
        objectName: "samplingCircle"
        visible: crosshair.circleRadius > 0
        anchors.centerIn: parent
        width: crosshair.circleRadius * 2 + border.width
        height: width
        radius: width / 2
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.6)
    }
}
