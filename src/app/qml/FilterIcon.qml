// The filter switches' icons, drawn as lines on a 24-unit grid: "gradient"
// (posterize), "blur", "tonality" (grayscale), "contrast" (notan), "mosaic"
// (quantization), "scissors" (cutout), "dashboard" (geometric cutout),
// "palette_reach", "palette_preview" and "photo_filter" (paint range).
import QtQuick

Canvas {
    id: canvas

    property string iconName
    property color color: "white"

    onIconNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    function circle(ctx, x, y, r, filled) {
        ctx.beginPath()
        ctx.arc(x, y, r, 0, 2 * Math.PI)
        if (filled) ctx.fill()
        else ctx.stroke()
    }

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = canvas.color
        ctx.fillStyle = canvas.color
        ctx.lineWidth = 1.8
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        switch (iconName) {
        case "gradient":
            // A square in four bands, from filled to empty.
            ctx.strokeRect(4, 4, 16, 16)
            ctx.fillRect(4, 4, 4, 16)
            ctx.globalAlpha = 0.6
            ctx.fillRect(8, 4, 4, 16)
            ctx.globalAlpha = 0.3
            ctx.fillRect(12, 4, 4, 16)
            ctx.globalAlpha = 1
            break
        case "blur":
            // Dots that grow towards the centre.
            for (let i = 0; i < 5; ++i) {
                for (let j = 0; j < 5; ++j) {
                    const d = Math.max(Math.abs(i - 2), Math.abs(j - 2))
                    circle(ctx, 4 + i * 4, 4 + j * 4, d === 0 ? 1.8 : d === 1 ? 1.3 : 0.7, true)
                }
            }
            break
        case "tonality":
            // A circle, its left half filled.
            circle(ctx, 12, 12, 8.5, false)
            ctx.beginPath()
            ctx.arc(12, 12, 8.5, Math.PI / 2, 3 * Math.PI / 2)
            ctx.closePath()
            ctx.fill()
            break
        case "contrast":
            // A square split on its diagonal: one half filled.
            ctx.strokeRect(4, 4, 16, 16)
            ctx.beginPath()
            ctx.moveTo(4, 4); ctx.lineTo(20, 4); ctx.lineTo(4, 20)
            ctx.closePath()
            ctx.fill()
            break
        case "mosaic":
            // Four tiles.
            ctx.strokeRect(4, 4, 7, 7)
            ctx.fillRect(13, 4, 7, 7)
            ctx.fillRect(4, 13, 7, 7)
            ctx.strokeRect(13, 13, 7, 7)
            break
        case "scissors":
            circle(ctx, 6.5, 7, 2.8, false)
            circle(ctx, 6.5, 17, 2.8, false)
            ctx.beginPath()
            ctx.moveTo(8.8, 8.6); ctx.lineTo(20, 18)
            ctx.moveTo(8.8, 15.4); ctx.lineTo(20, 6)
            ctx.stroke()
            break
        case "dashboard":
            // Four panes of different sizes.
            ctx.strokeRect(4, 4, 7, 9)
            ctx.strokeRect(13, 4, 7, 5)
            ctx.strokeRect(4, 15, 7, 5)
            ctx.strokeRect(13, 11, 7, 9)
            break
        case "photo_filter":
            // A frame with a sparkle inside.
            ctx.strokeRect(3.5, 3.5, 17, 17)
            ctx.beginPath()
            ctx.moveTo(12, 7); ctx.quadraticCurveTo(12.6, 11.4, 17, 12)
            ctx.quadraticCurveTo(12.6, 12.6, 12, 17)
            ctx.quadraticCurveTo(11.4, 12.6, 7, 12)
            ctx.quadraticCurveTo(11.4, 11.4, 12, 7)
            ctx.fill()
            break
        case "palette_reach":
            // A circle whose right half is hatched: what lies beyond the palette.
            circle(ctx, 12, 12, 8.5, false)
            ctx.beginPath()
            ctx.moveTo(12, 3.5); ctx.lineTo(12, 20.5)
            ctx.moveTo(12, 8); ctx.lineTo(16.5, 4.8)
            ctx.moveTo(12, 13); ctx.lineTo(19.6, 7.6)
            ctx.moveTo(12, 18); ctx.lineTo(20.3, 12.2)
            ctx.moveTo(15.5, 19.8); ctx.lineTo(19.2, 17.2)
            ctx.stroke()
            break
        case "palette_preview":
            // A painter's palette: an oval with a thumb hole and three dabs.
            ctx.beginPath()
            ctx.ellipse(3, 5, 18, 14)
            ctx.stroke()
            circle(ctx, 15.5, 15, 1.8, false)
            circle(ctx, 8, 10, 1.5, true)
            circle(ctx, 12, 8.5, 1.5, true)
            circle(ctx, 16, 10, 1.5, true)
            break
        }
    }
}
