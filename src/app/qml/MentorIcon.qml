// Line icons of the mentor and the notes, drawn on a 24-unit grid and scaled:
// "bookmark", "bookmark_filled", "send", "delete", "note", "brush", "flask",
// "calendar", "palette", "school", "add_photo", "download".
import QtQuick

Canvas {
    id: canvas

    property string icon
    property color color: "white"

    implicitWidth: 24
    implicitHeight: 24

    onIconChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = canvas.color
        ctx.fillStyle = canvas.color
        ctx.lineWidth = 1.8
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        ctx.beginPath()
        switch (canvas.icon) {
        case "bookmark": bookmark(ctx, false); break
        case "bookmark_filled": bookmark(ctx, true); break
        case "send": send(ctx); break
        case "delete": bin(ctx); break
        case "note": note(ctx); break
        case "brush": brush(ctx); break
        case "flask": flask(ctx); break
        case "calendar": calendar(ctx); break
        case "palette": palette(ctx); break
        case "school": school(ctx); break
        case "add_photo": addPhoto(ctx); break
        case "download": download(ctx); break
        }
    }

    function bookmark(ctx, filled) {
        ctx.moveTo(6, 3)
        ctx.lineTo(18, 3)
        ctx.lineTo(18, 21)
        ctx.lineTo(12, 16.5)
        ctx.lineTo(6, 21)
        ctx.closePath()
        if (filled) ctx.fill()
        ctx.stroke()
    }

    function send(ctx) {
        ctx.moveTo(3, 20)
        ctx.lineTo(21, 12)
        ctx.lineTo(3, 4)
        ctx.lineTo(5, 12)
        ctx.closePath()
        ctx.fill()
    }

    function bin(ctx) {
        ctx.moveTo(4, 6)
        ctx.lineTo(20, 6)
        ctx.moveTo(9, 6)
        ctx.lineTo(9, 3.5)
        ctx.lineTo(15, 3.5)
        ctx.lineTo(15, 6)
        ctx.moveTo(6, 6)
        ctx.lineTo(7, 20.5)
        ctx.lineTo(17, 20.5)
        ctx.lineTo(18, 6)
        ctx.moveTo(10, 10)
        ctx.lineTo(10, 17)
        ctx.moveTo(14, 10)
        ctx.lineTo(14, 17)
        ctx.stroke()
    }

    function note(ctx) {
        ctx.moveTo(4, 4)
        ctx.lineTo(20, 4)
        ctx.lineTo(20, 14)
        ctx.lineTo(14, 20)
        ctx.lineTo(4, 20)
        ctx.closePath()
        ctx.moveTo(20, 14)
        ctx.lineTo(14, 14)
        ctx.lineTo(14, 20)
        ctx.moveTo(8, 9)
        ctx.lineTo(16, 9)
        ctx.stroke()
    }

    function brush(ctx) {
        ctx.moveTo(20, 3)
        ctx.lineTo(11, 13)
        ctx.moveTo(11, 13)
        ctx.quadraticCurveTo(7, 12, 6, 16)
        ctx.quadraticCurveTo(5.5, 19, 3, 20)
        ctx.quadraticCurveTo(9, 22, 11.5, 17.5)
        ctx.quadraticCurveTo(12.5, 15, 11, 13)
        ctx.stroke()
    }

    function flask(ctx) {
        ctx.moveTo(9, 3)
        ctx.lineTo(15, 3)
        ctx.moveTo(10, 3)
        ctx.lineTo(10, 9)
        ctx.lineTo(4.5, 19)
        ctx.quadraticCurveTo(4, 21, 6, 21)
        ctx.lineTo(18, 21)
        ctx.quadraticCurveTo(20, 21, 19.5, 19)
        ctx.lineTo(14, 9)
        ctx.lineTo(14, 3)
        ctx.moveTo(7, 15)
        ctx.lineTo(17, 15)
        ctx.stroke()
    }

    function calendar(ctx) {
        ctx.rect(3.5, 5, 17, 15.5)
        ctx.moveTo(3.5, 10)
        ctx.lineTo(20.5, 10)
        ctx.moveTo(8, 3)
        ctx.lineTo(8, 7)
        ctx.moveTo(16, 3)
        ctx.lineTo(16, 7)
        ctx.stroke()
    }

    function palette(ctx) {
        ctx.moveTo(12, 3)
        ctx.bezierCurveTo(6, 3, 3, 7.5, 3, 12)
        ctx.bezierCurveTo(3, 17, 7, 21, 12, 21)
        ctx.bezierCurveTo(14, 21, 14, 19, 13, 18)
        ctx.bezierCurveTo(12, 16.5, 13, 15, 15, 15)
        ctx.lineTo(17, 15)
        ctx.bezierCurveTo(19.5, 15, 21, 13.5, 21, 11)
        ctx.bezierCurveTo(21, 6.5, 17, 3, 12, 3)
        ctx.stroke()
        ctx.beginPath()
        ctx.arc(7.5, 11.5, 1.3, 0, 2 * Math.PI)
        ctx.arc(10.5, 7.5, 1.3, 0, 2 * Math.PI)
        ctx.arc(15.5, 7.5, 1.3, 0, 2 * Math.PI)
        ctx.fill()
    }

    function school(ctx) {
        ctx.moveTo(1.5, 9)
        ctx.lineTo(12, 4)
        ctx.lineTo(22.5, 9)
        ctx.lineTo(12, 14)
        ctx.closePath()
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(6, 11.5)
        ctx.lineTo(6, 16)
        ctx.quadraticCurveTo(12, 20.5, 18, 16)
        ctx.lineTo(18, 11.5)
        ctx.moveTo(22, 9)
        ctx.lineTo(22, 15)
        ctx.stroke()
    }

    function addPhoto(ctx) {
        ctx.moveTo(13, 4)
        ctx.lineTo(5, 4)
        ctx.quadraticCurveTo(3, 4, 3, 6)
        ctx.lineTo(3, 19)
        ctx.quadraticCurveTo(3, 21, 5, 21)
        ctx.lineTo(18, 21)
        ctx.quadraticCurveTo(20, 21, 20, 19)
        ctx.lineTo(20, 11)
        ctx.moveTo(3, 17)
        ctx.lineTo(8, 12)
        ctx.lineTo(12, 16)
        ctx.lineTo(14.5, 13.5)
        ctx.lineTo(20, 19)
        ctx.moveTo(19, 2)
        ctx.lineTo(19, 8)
        ctx.moveTo(16, 5)
        ctx.lineTo(22, 5)
        ctx.stroke()
    }

    function download(ctx) {
        ctx.moveTo(12, 3)
        ctx.lineTo(12, 15)
        ctx.moveTo(7, 10)
        ctx.lineTo(12, 15)
        ctx.lineTo(17, 10)
        ctx.moveTo(4, 17)
        ctx.lineTo(4, 20)
        ctx.lineTo(20, 20)
        ctx.lineTo(20, 17)
        ctx.stroke()
    }
}
