// A small icon and one line of text under an expanded note, cut with an
// ellipsis when it does not fit.
import QtQuick
import Hueloom

Row {
    id: root
    property string icon
    property string text
    property real maxWidth: 300
    spacing: 4

    MentorIcon {
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        icon: root.icon
        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.4)
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.maxWidth - 18)
        text: root.text
        elide: Text.ElideRight
        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)
        font.pixelSize: 12
    }
}
