// A toolbar control of the main screen: a 48 × 48 touch target holding one
// line icon in the on-surface colour at 85 %, with a soft shadow so it reads
// on any picture, and a tooltip.
import QtQuick
import QtQuick.Controls
import Hueloom

AbstractButton {
    id: button

    property string iconName
    property real iconSize: 28
    property string tooltip

    implicitWidth: 48
    implicitHeight: 48
    hoverEnabled: true
    // Reached with Tab as well as the mouse; the ring shows where the keyboard is.
    focusPolicy: Qt.StrongFocus
    Accessible.name: tooltip
    opacity: enabled ? 1 : 0.4

    ToolTip.visible: hovered && tooltip.length > 0
    ToolTip.text: tooltip
    ToolTip.delay: 600

    contentItem: Item {
        // The shadow: the same drawing in black at 54 %, a little offset and soft.
        ToolbarIcon {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: 1
            width: button.iconSize
            height: button.iconSize
            iconName: button.iconName
            color: Qt.rgba(0, 0, 0, 0.54)
            lineWidthBoost: 1.5
        }
        ToolbarIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            iconName: button.iconName
            color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.85)
            scale: button.pressed ? 0.92 : 1
        }
    }
    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        FocusRing {
            control: button
            shown: button.visualFocus
            radius: width / 2
        }
    }
}
