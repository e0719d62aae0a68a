// The portrait settings sheet: a modal sheet from the bottom over a dimmed
// screen, 60 % of the height when opened and dragged by its handle between
// 30 % and 90 %; a handle, the title "Settings", a divider and the settings
// content, scrolled. A tap on the dimmed screen closes it.
import QtQuick
import Hueloom

Item {
    id: root

    required property SettingsContent content
    property bool open: false
    property Item backdrop
    property real bottomInset: 0

    signal closeRequested()
    signal tipsRequested()

    readonly property real initialSize: 0.6
    readonly property real minSize: 0.3
    readonly property real maxSize: 0.9
    property real size: initialSize

    anchors.fill: parent
    visible: open
    onOpenChanged: if (open) size = initialSize

    // The dimmed screen behind: takes every pointer event, a tap closes.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea {
            objectName: "settingsSheetScrim"
            anchors.fill: parent
            onClicked: root.closeRequested()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Item {
        objectName: "settingsSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.height * root.size
        clip: true

        // Keeps presses and wheel turns on the sheet from reaching the scrim.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        GlassPanel {
            // Only the top corners are rounded: the bottom ones lie below the edge.
            anchors.fill: parent
            anchors.bottomMargin: -16
            radius: 16
            backdrop: root.backdrop
        }

        Item {
            id: handle
            objectName: "settingsSheetHandle"
            width: parent.width
            height: 24
            Rectangle {
                anchors.centerIn: parent
                width: 32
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
        Text {
            id: title
            anchors.top: handle.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Settings")
            color: AppTheme.onSurface
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        Rectangle {
            id: divider
            anchors.top: title.bottom
            anchors.topMargin: 8
            width: parent.width
            height: 1
            color: AppTheme.outline
        }
        Flickable {
            id: scroller
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentWidth: width
            contentHeight: contentView.implicitHeight + root.bottomInset + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            SettingsContentView {
                id: contentView
                x: 16
                width: scroller.width - 32
                content: root.content
                onTipsRequested: root.tipsRequested()
            }
        }
    }
}
