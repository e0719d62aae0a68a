// Line icons of the introduction, drawn on a 24-unit grid and scaled.
import QtQuick

Canvas {
    id: canvas

    property string icon
    property color color: "white"

    onIconChanged: requestPaint()
    onColorChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = canvas.color
        ctx.fillStyle = canvas.color
        ctx.lineWidth = 1.8
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        switch (canvas.icon) {
        case "palette": drawPalette(ctx); break
        case "science": drawFlask(ctx); break
        case "chat": drawChat(ctx); break
        case "photo_filter": drawPhotoFilter(ctx); break
        }
    }

    function dot(ctx, x, y, r) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, 2 * Math.PI)
        ctx.fill()
    }

    // A painter's palette: a round board with a thumb notch and four wells.
    function drawPalette(ctx) {
        ctx.beginPath()
        ctx.moveTo(12, 3)
        ctx.bezierCurveTo(6.5, 3, 3, 7, 3, 12)
        ctx.bezierCurveTo(3, 17, 7, 21, 12, 21)
        ctx.bezierCurveTo(13.5, 21, 14, 20, 13.6, 18.8)
        ctx.bezierCurveTo(13.1, 17.4, 13.8, 16, 15.5, 16)
        ctx.lineTo(17, 16)
        ctx.bezierCurveTo(19.4, 16, 21, 14.3, 21, 11.5)
        ctx.bezierCurveTo(21, 6.8, 17, 3, 12, 3)
        ctx.closePath()
        ctx.stroke()
        dot(ctx, 7.5, 12, 1.4)
        dot(ctx, 9.5, 7.7, 1.4)
        dot(ctx, 14.5, 7.7, 1.4)
        dot(ctx, 17, 11.5, 1.4)
    }

    // A laboratory flask with liquid in it.
    function drawFlask(ctx) {
        ctx.beginPath()
        ctx.moveTo(9, 3)
        ctx.lineTo(15, 3)
        ctx.moveTo(10, 3)
        ctx.lineTo(10, 9.5)
        ctx.lineTo(4.6, 18.6)
        ctx.quadraticCurveTo(3.8, 21, 6.2, 21)
        ctx.lineTo(17.8, 21)
        ctx.quadraticCurveTo(20.2, 21, 19.4, 18.6)
        ctx.lineTo(14, 9.5)
        ctx.lineTo(14, 3)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(7.2, 15)
        ctx.lineTo(16.8, 15)
        ctx.lineTo(19.2, 19.2)
        ctx.quadraticCurveTo(19.4, 20.2, 17.8, 20.2)
        ctx.lineTo(6.2, 20.2)
        ctx.quadraticCurveTo(4.6, 20.2, 4.8, 19.2)
        ctx.closePath()
        ctx.fill()
    }

    // A speech bubble with three dots.
    function drawChat(ctx) {
        ctx.beginPath()
        ctx.moveTo(6, 4)
        ctx.lineTo(18, 4)
        ctx.quadraticCurveTo(21, 4, 21, 7)
        ctx.lineTo(21, 14)
        ctx.quadraticCurveTo(21, 17, 18, 17)
        ctx.lineTo(10, 17)
        ctx.lineTo(6, 21)
        ctx.lineTo(6, 17)
        ctx.quadraticCurveTo(3, 17, 3, 14)
        ctx.lineTo(3, 7)
        ctx.quadraticCurveTo(3, 4, 6, 4)
        ctx.closePath()
        ctx.stroke()
        dot(ctx, 8, 10.5, 1.2)
        dot(ctx, 12, 10.5, 1.2)
        dot(ctx, 16, 10.5, 1.2)
    }

    // A picture frame with a sparkle: the image seen through a filter.
    function drawPhotoFilter(ctx) {
        ctx.beginPath()
        ctx.moveTo(14, 3.5)
        ctx.lineTo(5.5, 3.5)
        ctx.quadraticCurveTo(3.5, 3.5, 3.5, 5.5)
        ctx.lineTo(3.5, 18.5)
        ctx.quadraticCurveTo(3.5, 20.5, 5.5, 20.5)
        ctx.lineTo(18.5, 20.5)
        ctx.quadraticCurveTo(20.5, 20.5, 20.5, 18.5)
        ctx.lineTo(20.5, 10)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(12, 8)
        ctx.lineTo(13.3, 11.7)
        ctx.lineTo(17, 13)
        ctx.lineTo(13.3, 14.3)
        ctx.lineTo(12, 18)
        ctx.lineTo(10.7, 14.3)
        ctx.lineTo(7, 13)
        ctx.lineTo(10.7, 11.7)
        ctx.closePath()
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(18.5, 2.5)
        ctx.lineTo(19.2, 4.8)
        ctx.lineTo(21.5, 5.5)
        ctx.lineTo(19.2, 6.2)
        ctx.lineTo(18.5, 8.5)
        ctx.lineTo(17.8, 6.2)
        ctx.lineTo(15.5, 5.5)
        ctx.lineTo(17.8, 4.8)
        ctx.closePath()
        ctx.fill()
    }
}
