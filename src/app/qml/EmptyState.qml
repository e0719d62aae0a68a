// Shown before any picture is loaded: an invitation to load one. A tap
// anywhere on the area, not only on the box, asks for a picture.
import QtQuick
import Hueloom

MouseArea {
    id: empty

    signal tapped()

    cursorShape: Qt.PointingHandCursor
    onClicked: empty.tapped()

    Rectangle {
        anchors.centerIn: parent
        width: column.implicitWidth + 2 * 32
        height: column.implicitHeight + 2 * 32
        radius: 12
        color: Qt.rgba(1, 1, 1, 0.05)

        Column {
            id: column
            anchors.centerIn: parent
            spacing: 16
            LineIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                icon: "add_photo"
                color: AppTheme.onSurfaceVariant
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Tap to load image")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 16
            }
        }
    }
}
