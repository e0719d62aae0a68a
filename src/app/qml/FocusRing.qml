// The ring around the control that has keyboard focus (reached with Tab or
// the arrow keys, not with the mouse): the accent, 2 px, just outside the
// control's own shape.
import QtQuick
import Hueloom

Rectangle {
    // The control whose focus it shows.
    property Item control
    property bool shown: false
    property real gap: 2

    objectName: "focusRing"
    visible: shown
    x: -gap
    y: -gap
    width: (control ? control.width : 0) + 2 * gap
    height: (control ? control.height : 0) + 2 * gap
    color: "transparent"
    border.width: 2
    border.color: AppTheme.focusRing
}
