// A sheet that rises from the bottom to 75 % of the height and is dragged by
// its handle between 40 % and 95 %, on the opaque surface colour with
// rounded top corners. Behind it, the `backdrop` item blurred and darkened
// when one is given, else a plain dark scrim; a tap there closes the sheet.
import QtQuick
import Hueloom

Item {
    id: root

    property bool open: false
    // Blurred behind the sheet; null: a plain scrim.
    property Item backdrop: null
    property string sheetName: "sheet"
    default property alias content: body.data
    readonly property real initialSize: 0.75
    readonly property real minSize: 0.4
    readonly property real maxSize: 0.95
    property real size: initialSize
    readonly property real bodyHeight: body.height

    signal closeRequested()

    anchors.fill: parent
    visible: open
    onOpenChanged: if (open) size = initialSize

    GlassPanel {
        anchors.fill: parent
        visible: root.backdrop !== null
        backdrop: root.backdrop
        radius: 0
    }
    Rectangle {
        anchors.fill: parent
        visible: root.backdrop === null
        color: Qt.rgba(0, 0, 0, 0.32)
    }
    MouseArea {
        objectName: root.sheetName + "Scrim"
        anchors.fill: parent
        onClicked: root.closeRequested()
        onWheel: wheel => wheel.accepted = true
    }

    Rectangle {
        id: sheet
        objectName: root.sheetName
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -radius
        height: root.height * root.size + radius
        radius: 16
        color: AppTheme.surface

        // Presses and wheel turns on the sheet stay on it.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: handle
            objectName: root.sheetName + "Handle"
            width: parent.width
            height: 24
            Rectangle {
                x: (parent.width - width) / 2
                y: 12
                width: 40
                height: 4
                radius: 2
                color: Qt.rgba(AppTheme.onSurfaceVariant.r, AppTheme.onSurfaceVariant.g,
                               AppTheme.onSurfaceVariant.b, 0.4)
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                property real startSize: root.size
                onActiveChanged: if (active) startSize = root.size
                onTranslationChanged: {
                    if (active && root.height > 0)
                        root.size = Math.max(root.minSize, Math.min(root.maxSize,
                                                                    startSize - translation.y / root.height))
                }
            }
        }

        Item {
            id: body
            anchors.top: handle.bottom
            anchors.topMargin: 8
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: sheet.radius
        }
    }
}
