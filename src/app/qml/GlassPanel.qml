// The frosted surface side panels and sheets are drawn on: what lies behind
// it (the `backdrop` item) blurred with a Gaussian of sigma 10, darkened with
// black at 30 %, clipped to a rounded rectangle, and the content on top.
import QtQuick
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: panel

    // The item whose pixels lie behind the panel, usually the screen's content.
    property Item backdrop
    property real radius: 16
    default property alias content: contentHolder.data

    // The part of the backdrop under the panel, in the backdrop's coordinates.
    readonly property rect behindRect: {
        if (!backdrop) return Qt.rect(0, 0, 0, 0)
        // Re-evaluated whenever the panel moves or changes size.
        void (x + y + width + height)
        return panel.mapToItem(backdrop, 0, 0, width, height)
    }

    ShaderEffectSource {
        id: behind
        anchors.fill: parent
        sourceItem: panel.backdrop
        sourceRect: panel.behindRect
        live: true
        recursive: false
        visible: false
    }

    GaussianBlur {
        id: blurred
        anchors.fill: parent
        source: behind
        deviation: 10
        radius: 30
        samples: 61
        visible: false
    }

    Rectangle {
        id: roundedMask
        anchors.fill: parent
        radius: panel.radius
        visible: false
    }

    // An opaque base, so that where the backdrop itself is transparent the
    // sharp content below it cannot show through the blurred copy.
    Rectangle {
        anchors.fill: parent
        radius: panel.radius
        color: AppTheme.screenBackground
        visible: panel.backdrop !== null
    }

    OpacityMask {
        anchors.fill: parent
        source: blurred
        maskSource: roundedMask
        visible: panel.backdrop !== null
    }

    Rectangle {
        anchors.fill: parent
        radius: panel.radius
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Item {
        id: contentHolder
        anchors.fill: parent
        layer.enabled: true
        layer.effect: OpacityMask {
            // qmllint disable unqualified
            maskSource: Rectangle {
                width: contentHolder.width
                height: contentHolder.height
                radius: panel.radius
                // qmllint enable unqualified
            }
        }
    }
}
