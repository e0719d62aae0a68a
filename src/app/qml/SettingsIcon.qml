// The line icons of the settings and the tips, on a 24-unit grid and scaled:
// "face", "landscape", "lightbulb", "apple", "google", "mail", "image",
// "touch", "palette", "swipe", "sparkle", "school", "bookmark", "review",
// "science", "tune". `filled` fills the closed shapes (a selected chip).
import QtQuick

Canvas {
    id: canvas

    property string icon
    property color color: "white"
    property bool filled: false

    implicitWidth: 24
    implicitHeight: 24

    onIconChanged: requestPaint()
    onColorChanged: requestPaint()
    onFilledChanged: requestPaint()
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
        case "face": drawFace(ctx); break
        case "landscape": drawLandscape(ctx); break
        case "lightbulb": drawLightbulb(ctx); break
        case "apple": drawApple(ctx); break
        case "google": drawLetterG(ctx); break
        case "mail": drawMail(ctx); break
        case "image": drawImage(ctx); break
        case "touch": drawTouch(ctx); break
        case "palette": drawPalette(ctx); break
        case "swipe": drawSwipe(ctx); break
        case "sparkle": drawSparkle(ctx); break
        case "school": drawSchool(ctx); break
        case "bookmark": drawBookmark(ctx); break
        case "review": drawReview(ctx); break
        case "science": drawScience(ctx); break
        case "tune": drawTune(ctx); break
        }
    }

    // Strokes the path, and fills it first when the icon is selected.
    function finish(ctx) {
        if (canvas.filled) ctx.fill()
        ctx.stroke()
    }

    function circle(ctx, x, y, r) {
        ctx.moveTo(x + r, y)
        ctx.arc(x, y, r, 0, 2 * Math.PI)
    }

    // A round face with two eyes and a smile.
    function drawFace(ctx) {
        circle(ctx, 12, 12, 9)
        finish(ctx)
        ctx.strokeStyle = canvas.filled ? Qt.rgba(0, 0, 0, 0.7) : canvas.color
        ctx.beginPath()
        circle(ctx, 9, 10, 0.6)
        circle(ctx, 15, 10, 0.6)
        ctx.moveTo(8.5, 14.5)
        ctx.quadraticCurveTo(12, 17.5, 15.5, 14.5)
        ctx.stroke()
    }

    // Two mountains under a sun.
    function drawLandscape(ctx) {
        ctx.moveTo(2, 19)
        ctx.lineTo(9, 9)
        ctx.lineTo(13, 14.5)
        ctx.lineTo(16, 11)
        ctx.lineTo(22, 19)
        ctx.closePath()
        finish(ctx)
        ctx.beginPath()
        circle(ctx, 17, 5.5, 1.8)
        ctx.stroke()
    }

    function drawLightbulb(ctx) {
        ctx.moveTo(9, 17)
        ctx.lineTo(9, 14.5)
        ctx.bezierCurveTo(5, 12, 5.5, 3, 12, 3)
        ctx.bezierCurveTo(18.5, 3, 19, 12, 15, 14.5)
        ctx.lineTo(15, 17)
        ctx.closePath()
        ctx.moveTo(10, 20.5)
        ctx.lineTo(14, 20.5)
        ctx.stroke()
    }

    // An apple with a leaf.
    function drawApple(ctx) {
        ctx.moveTo(12, 8)
        ctx.bezierCurveTo(8, 5.5, 4, 8, 5, 13)
        ctx.bezierCurveTo(6, 18, 9, 21.5, 12, 19.5)
        ctx.bezierCurveTo(15, 21.5, 18, 18, 19, 13)
        ctx.bezierCurveTo(20, 8, 16, 5.5, 12, 8)
        ctx.fill()
        ctx.beginPath()
        ctx.moveTo(12, 7.5)
        ctx.quadraticCurveTo(12.5, 4, 15.5, 3)
        ctx.stroke()
    }

    // A capital G.
    function drawLetterG(ctx) {
        ctx.arc(12, 12, 8, -Math.PI / 4, 1.95 * Math.PI - Math.PI / 4 + 0.3, true)
        ctx.moveTo(12.5, 12)
        ctx.lineTo(20, 12)
        ctx.stroke()
    }

    // An envelope.
    function drawMail(ctx) {
        ctx.rect(3, 6, 18, 12)
        ctx.moveTo(3, 6.5)
        ctx.lineTo(12, 13)
        ctx.lineTo(21, 6.5)
        ctx.stroke()
    }

    // A framed picture.
    function drawImage(ctx) {
        ctx.rect(3, 4, 18, 16)
        ctx.moveTo(5, 17)
        ctx.lineTo(10, 11)
        ctx.lineTo(14, 15)
        ctx.lineTo(16, 13)
        ctx.lineTo(19, 17)
        ctx.stroke()
        ctx.beginPath()
        circle(ctx, 15.5, 8, 1.3)
        ctx.fill()
    }

    // A fingertip touching, with a ring around the touch.
    function drawTouch(ctx) {
        circle(ctx, 10, 7, 4)
        ctx.moveTo(10, 7)
        ctx.lineTo(10, 15)
        ctx.lineTo(8, 13.5)
        ctx.moveTo(10, 11)
        ctx.lineTo(16, 12)
        ctx.quadraticCurveTo(18, 12.5, 17.5, 15)
        ctx.lineTo(16.5, 21)
        ctx.lineTo(10, 21)
        ctx.lineTo(8, 13.5)
        ctx.stroke()
    }

    // A painter's palette with a thumb hole and wells.
    function drawPalette(ctx) {
        ctx.moveTo(12, 3)
        ctx.bezierCurveTo(5, 3, 2, 9, 3.5, 14)
        ctx.bezierCurveTo(5, 19, 10, 21, 13, 20.5)
        ctx.bezierCurveTo(15, 20, 14, 17, 15.5, 16)
        ctx.bezierCurveTo(17, 15, 21, 16.5, 21, 12)
        ctx.bezierCurveTo(21, 7, 17, 3, 12, 3)
        ctx.stroke()
        ctx.beginPath()
        circle(ctx, 7.5, 11, 1.2)
        circle(ctx, 10, 7, 1.2)
        circle(ctx, 15, 7, 1.2)
        circle(ctx, 9, 15.5, 1.2)
        ctx.fill()
    }

    // Arrows left and right.
    function drawSwipe(ctx) {
        ctx.moveTo(3, 12)
        ctx.lineTo(21, 12)
        ctx.moveTo(6.5, 8.5)
        ctx.lineTo(3, 12)
        ctx.lineTo(6.5, 15.5)
        ctx.moveTo(17.5, 8.5)
        ctx.lineTo(21, 12)
        ctx.lineTo(17.5, 15.5)
        ctx.stroke()
    }

    // A four-pointed star and a small one.
    function drawSparkle(ctx) {
        ctx.moveTo(10, 3)
        ctx.quadraticCurveTo(11, 10, 17, 11)
        ctx.quadraticCurveTo(11, 12, 10, 19)
        ctx.quadraticCurveTo(9, 12, 3, 11)
        ctx.quadraticCurveTo(9, 10, 10, 3)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(18, 15)
        ctx.lineTo(18, 21)
        ctx.moveTo(15, 18)
        ctx.lineTo(21, 18)
        ctx.stroke()
    }

    // A mortar board.
    function drawSchool(ctx) {
        ctx.moveTo(2, 9)
        ctx.lineTo(12, 4)
        ctx.lineTo(22, 9)
        ctx.lineTo(12, 14)
        ctx.closePath()
        ctx.moveTo(6, 11)
        ctx.lineTo(6, 16)
        ctx.quadraticCurveTo(12, 20, 18, 16)
        ctx.lineTo(18, 11)
        ctx.moveTo(22, 9)
        ctx.lineTo(22, 15)
        ctx.stroke()
    }

    function drawBookmark(ctx) {
        ctx.moveTo(6, 3)
        ctx.lineTo(18, 3)
        ctx.lineTo(18, 21)
        ctx.lineTo(12, 16.5)
        ctx.lineTo(6, 21)
        ctx.closePath()
        ctx.stroke()
    }

    // A speech bubble with a star.
    function drawReview(ctx) {
        ctx.moveTo(4, 4)
        ctx.lineTo(20, 4)
        ctx.lineTo(20, 16)
        ctx.lineTo(9, 16)
        ctx.lineTo(4, 20)
        ctx.closePath()
        ctx.stroke()
        ctx.beginPath()
        circle(ctx, 12, 10, 2)
        ctx.fill()
    }

    // A flask.
    function drawScience(ctx) {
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

    // Three sliders.
    function drawTune(ctx) {
        ctx.moveTo(3, 6)
        ctx.lineTo(21, 6)
        ctx.moveTo(3, 12)
        ctx.lineTo(21, 12)
        ctx.moveTo(3, 18)
        ctx.lineTo(21, 18)
        ctx.stroke()
        ctx.beginPath()
        circle(ctx, 8, 6, 2)
        circle(ctx, 16, 12, 2)
        circle(ctx, 10, 18, 2)
        ctx.fill()
    }
}
