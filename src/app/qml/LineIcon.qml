// Small line icons of the main screen, drawn on a 24-unit grid and scaled:
// "add_photo", "palette", "star", "star_outline", "close", "error", "refresh",
// "sticky_note", "sparkle", "add_circle".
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
        switch (canvas.icon) {
        case "add_photo": drawAddPhoto(ctx); break
        case "palette": drawPalette(ctx); break
        case "star": drawStar(ctx, true); break
        case "star_outline": drawStar(ctx, false); break
        case "close": drawClose(ctx); break
        case "error": drawError(ctx); break
        case "refresh": drawRefresh(ctx); break
        case "sticky_note": drawStickyNote(ctx); break
        case "sparkle": drawSparkle(ctx); break
        case "add_circle": drawAddCircle(ctx); break
        }
    }

    function dot(ctx, x, y, r) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, 2 * Math.PI)
        ctx.fill()
    }

    // A framed landscape (mountain and sun) with a plus at its top-right corner.
    function drawAddPhoto(ctx) {
        ctx.beginPath()
        ctx.moveTo(13, 4)
        ctx.lineTo(5, 4)
        ctx.quadraticCurveTo(3, 4, 3, 6)
        ctx.lineTo(3, 19)
        ctx.quadraticCurveTo(3, 21, 5, 21)
        ctx.lineTo(18, 21)
        ctx.quadraticCurveTo(20, 21, 20, 19)
        ctx.lineTo(20, 11)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(5.5, 18)
        ctx.lineTo(9.5, 12.5)
        ctx.lineTo(12.5, 16)
        ctx.lineTo(14.5, 13.5)
        ctx.lineTo(17.5, 18)
        ctx.closePath()
        ctx.stroke()
        dot(ctx, 8, 8.5, 1.3)
        ctx.beginPath()
        ctx.moveTo(19, 2)
        ctx.lineTo(19, 8)
        ctx.moveTo(16, 5)
        ctx.lineTo(22, 5)
        ctx.stroke()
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

    // A five-pointed star, filled or as an outline.
    function drawStar(ctx, filled) {
        ctx.beginPath()
        for (let i = 0; i < 10; ++i) {
            const r = i % 2 === 0 ? 9.5 : 4.2
            const a = -Math.PI / 2 + i * Math.PI / 5
            const x = 12 + r * Math.cos(a)
            const y = 12.6 + r * Math.sin(a)
            if (i === 0) ctx.moveTo(x, y)
            else ctx.lineTo(x, y)
        }
        ctx.closePath()
        if (filled) ctx.fill()
        else {
            ctx.lineWidth = 1.5
            ctx.stroke()
        }
    }

    function drawClose(ctx) {
        ctx.beginPath()
        ctx.moveTo(6, 6)
        ctx.lineTo(18, 18)
        ctx.moveTo(18, 6)
        ctx.lineTo(6, 18)
        ctx.stroke()
    }

    // A filled disc with an exclamation mark cut out of it.
    function drawError(ctx) {
        dot(ctx, 12, 12, 10)
        ctx.strokeStyle = "black"
        ctx.lineWidth = 2.2
        ctx.beginPath()
        ctx.moveTo(12, 6.5)
        ctx.lineTo(12, 13)
        ctx.stroke()
        ctx.fillStyle = "black"
        dot(ctx, 12, 17, 1.3)
    }

    // An almost closed circle with an arrow head at its open end.
    function drawRefresh(ctx) {
        ctx.beginPath()
        ctx.arc(12, 12, 7.5, -Math.PI / 4, 1.6 * Math.PI)
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(20.5, 3.5)
        ctx.lineTo(20.5, 9)
        ctx.lineTo(15, 9)
        ctx.stroke()
    }

    // A square note with a folded bottom-right corner.
    function drawStickyNote(ctx) {
        ctx.beginPath()
        ctx.moveTo(4, 4)
        ctx.lineTo(20, 4)
        ctx.lineTo(20, 14)
        ctx.lineTo(14, 20)
        ctx.lineTo(4, 20)
        ctx.closePath()
        ctx.stroke()
        ctx.beginPath()
        ctx.moveTo(20, 14)
        ctx.lineTo(14, 14)
        ctx.lineTo(14, 20)
        ctx.stroke()
    }

    // A large four-pointed star with a small one above it, filled.
    // A plus in a circle: a paint to add.
    function drawAddCircle(ctx) {
        ctx.beginPath()
        ctx.arc(12, 12, 9, 0, 2 * Math.PI)
        ctx.moveTo(12, 7.5)
        ctx.lineTo(12, 16.5)
        ctx.moveTo(7.5, 12)
        ctx.lineTo(16.5, 12)
        ctx.stroke()
    }

    function drawSparkle(ctx) {
        star4(ctx, 10, 13.5, 8, 2.2)
        star4(ctx, 18.5, 5, 3.5, 1)
    }

    // A four-pointed star: points `r` from the centre, waist `w`.
    function star4(ctx, cx, cy, r, w) {
        ctx.beginPath()
        ctx.moveTo(cx, cy - r)
        ctx.quadraticCurveTo(cx + w * 0.4, cy - w * 0.4, cx + r, cy)
        ctx.quadraticCurveTo(cx + w * 0.4, cy + w * 0.4, cx, cy + r)
        ctx.quadraticCurveTo(cx - w * 0.4, cy + w * 0.4, cx - r, cy)
        ctx.quadraticCurveTo(cx - w * 0.4, cy - w * 0.4, cx, cy - r)
        ctx.closePath()
        ctx.fill()
    }
}
