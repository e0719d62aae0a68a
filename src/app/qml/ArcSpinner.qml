// A small busy indicator drawn as a turning three-quarter ring, with a
// stroke width of its own (the controls' style spinner has a fixed one).
import QtQuick

Item {
    id: spinner

    property color color: "white"
    property real strokeWidth: 2
    property bool running: visible

    readonly property int turnMs: 1000

    implicitWidth: 14
    implicitHeight: 14

    Canvas {
        id: ring
        anchors.fill: parent
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            ctx.strokeStyle = spinner.color
            ctx.lineWidth = spinner.strokeWidth
            ctx.lineCap = "round"
            const r = (Math.min(width, height) - spinner.strokeWidth) / 2
            ctx.beginPath()
            ctx.arc(width / 2, height / 2, r, 0, 1.5 * Math.PI)
            ctx.stroke()
        }
        onWidthChanged: requestPaint()
        onHeightChanged: requestPaint()

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: spinner.turnMs
            loops: Animation.Infinite
            running: spinner.running
        }
    }

    onColorChanged: ring.requestPaint()
    onStrokeWidthChanged: ring.requestPaint()
}
