// The main screen's toolbar icons, drawn as lines on a 24-unit grid:
// "add_photo" (a picture frame with a plus), "book" (an open recipe book),
// "tune" (three sliders, the image filters), "settings" (a gear), "palette"
// (a painter's palette with its thumb hole and wells) and "bolt" (a lightning
// flash).
import QtQuick

Canvas {
    id: canvas

    property string iconName
    property color color: "white"
    // Extra stroke width, for the icon's own shadow.
    property real lineWidthBoost: 0

    onIconNameChanged: requestPaint()
    onColorChanged: requestPaint()
    onWidthChanged: requestPaint()
    onHeightChanged: requestPaint()

    onPaint: {
        const ctx = getContext("2d")
        ctx.reset()
        ctx.scale(width / 24, height / 24)
        ctx.strokeStyle = canvas.color
        ctx.lineWidth = 1.8 + lineWidthBoost
        ctx.lineJoin = "round"
        ctx.lineCap = "round"
        ctx.beginPath()
        if (iconName === "add_photo") {
            // Frame open at the top right, a hill, the sun, and the plus.
            ctx.moveTo(14, 4); ctx.lineTo(5, 4); ctx.quadraticCurveTo(3, 4, 3, 6)
            ctx.lineTo(3, 19); ctx.quadraticCurveTo(3, 21, 5, 21); ctx.lineTo(18, 21)
            ctx.quadraticCurveTo(20, 21, 20, 19); ctx.lineTo(20, 11)
            ctx.moveTo(3, 17); ctx.lineTo(8, 12); ctx.lineTo(12, 16); ctx.lineTo(14, 14); ctx.lineTo(20, 19)
            ctx.moveTo(19, 2); ctx.lineTo(19, 8)
            ctx.moveTo(16, 5); ctx.lineTo(22, 5)
            ctx.stroke()
            ctx.beginPath()
            ctx.arc(9, 8.5, 1.5, 0, 2 * Math.PI)
        } else if (iconName === "book") {
            // Two pages meeting at the spine.
            ctx.moveTo(12, 6); ctx.quadraticCurveTo(8, 3.5, 3, 4.5); ctx.lineTo(3, 18.5)
            ctx.quadraticCurveTo(8, 17.5, 12, 20); ctx.quadraticCurveTo(16, 17.5, 21, 18.5)
            ctx.lineTo(21, 4.5); ctx.quadraticCurveTo(16, 3.5, 12, 6); ctx.lineTo(12, 20)
            ctx.moveTo(6, 8); ctx.lineTo(9.5, 8.8)
            ctx.moveTo(6, 11); ctx.lineTo(9.5, 11.8)
            ctx.moveTo(14.5, 8.8); ctx.lineTo(18, 8)
            ctx.moveTo(14.5, 11.8); ctx.lineTo(18, 11)
        } else if (iconName === "tune") {
            // Three horizontal tracks, each with its knob at another place.
            ctx.moveTo(3, 6); ctx.lineTo(13, 6); ctx.moveTo(17, 6); ctx.lineTo(21, 6)
            ctx.moveTo(15, 4); ctx.lineTo(15, 8)
            ctx.moveTo(3, 12); ctx.lineTo(7, 12); ctx.moveTo(11, 12); ctx.lineTo(21, 12)
            ctx.moveTo(9, 10); ctx.lineTo(9, 14)
            ctx.moveTo(3, 18); ctx.lineTo(15, 18); ctx.moveTo(19, 18); ctx.lineTo(21, 18)
            ctx.moveTo(17, 16); ctx.lineTo(17, 20)
        } else if (iconName === "settings") {
            // A gear outline: eight teeth around a ring, and the hole.
            const teeth = 8
            for (let i = 0; i < 2 * teeth; ++i) {
                const angle = (i / (2 * teeth)) * 2 * Math.PI
                const r = i % 2 === 0 ? 9.5 : 7.2
                const a0 = angle - Math.PI / (2 * teeth) * 0.8
                const a1 = angle + Math.PI / (2 * teeth) * 0.8
                const x0 = 12 + r * Math.cos(a0), y0 = 12 + r * Math.sin(a0)
                if (i === 0) ctx.moveTo(x0, y0); else ctx.lineTo(x0, y0)
                ctx.lineTo(12 + r * Math.cos(a1), 12 + r * Math.sin(a1))
            }
            ctx.closePath()
            ctx.moveTo(15, 12)
            ctx.arc(12, 12, 3, 0, 2 * Math.PI)
        } else if (iconName === "palette") {
            // The board's outline with a bite out of its right side, the thumb hole, four wells.
            ctx.moveTo(12, 3); ctx.quadraticCurveTo(3, 3, 3, 12); ctx.quadraticCurveTo(3, 21, 12, 21)
            ctx.quadraticCurveTo(14, 21, 14, 19); ctx.quadraticCurveTo(14, 17, 16, 16.5)
            ctx.quadraticCurveTo(21, 16, 21, 11); ctx.quadraticCurveTo(21, 3, 12, 3)
            ctx.stroke()
            for (const well of [[7.5, 11.5], [9.5, 7.5], [14, 7], [17, 10.5]]) {
                ctx.beginPath()
                ctx.arc(well[0], well[1], 1.3, 0, 2 * Math.PI)
                ctx.stroke()
            }
            ctx.beginPath()
        } else if (iconName === "bolt") {
            ctx.moveTo(13, 2); ctx.lineTo(5, 13.5); ctx.lineTo(11.5, 13.5); ctx.lineTo(10.5, 22)
            ctx.lineTo(19, 10); ctx.lineTo(12.5, 10); ctx.lineTo(13, 2)
        }
        ctx.stroke()
    }
}
