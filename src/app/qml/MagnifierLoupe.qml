// The magnifier shown while the user drags over the picture: a 150 px circle
// showing, four times enlarged, what is drawn under the pointer, with the
// crosshair and the sampling disc in its centre. Above the pointer when there
// is room, else below it. Placed in its parent's coordinates (the screen's
// stack); `sourceItem` is the item whose drawing is magnified (the image area,
// with its zoom and pan) and must share the stack's coordinate space or be
// mappable to it.
import QtQuick
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: loupe

    property point position
    property int samplingRadius: 1
    property Item sourceItem

    readonly property real diameter: 150
    readonly property real magnification: 4
    readonly property var placement: OverlayGeometry.loupePlacement(position.x, position.y)
    // The magnified point, in the parent's coordinates: the loupe's centre
    // plus the focal offset, which is the pointer itself.
    readonly property point focalPoint: Qt.point(x + diameter / 2 + placement.focalX,
                                                 y + diameter / 2 + placement.focalY)
    readonly property rect magnifiedRect: {
        if (!sourceItem || !parent) return Qt.rect(0, 0, 0, 0)
        const side = diameter / magnification
        const centre = parent.mapToItem(sourceItem, focalPoint.x, focalPoint.y)
        return Qt.rect(centre.x - side / 2, centre.y - side / 2, side, side)
    }

    x: placement.left
    y: placement.top
    width: diameter
    height: diameter
    enabled: false

    ShaderEffectSource {
        id: lens
        anchors.fill: parent
        sourceItem: loupe.sourceItem
        sourceRect: loupe.magnifiedRect
        // Rendered at the loupe's own resolution, so the picture's detail
        // below the screen's pixels shows, not enlarged screen pixels.
        textureSize: Qt.size(loupe.diameter * Screen.devicePixelRatio, loupe.diameter * Screen.devicePixelRatio) // qmllint disable
        live: true
        hideSource: false
        visible: false
    }

    Rectangle {
        id: circleMask
        anchors.fill: parent
        radius: width / 2
        visible: false
    }

    OpacityMask {
        anchors.fill: parent
        source: lens
        maskSource: circleMask
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 2
        border.color: "white"
    }

    LoupeCrosshair {
        anchors.centerIn: parent
        samplingRadius: loupe.samplingRadius
    }
}
