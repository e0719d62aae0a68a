// What a notes list shows while it has no notes.
import QtQuick
import Hueloom

Column {
    objectName: "notesEmptyState"
    spacing: 8
    MentorIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 40
        icon: "note"
        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.4)
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("No saved notes yet")
        color: AppTheme.onSurface
        font.pixelSize: 16
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Save mentor responses to review later")
        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)
        font.pixelSize: 13
    }
}
