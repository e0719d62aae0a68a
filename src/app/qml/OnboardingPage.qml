// One page of the introduction: icon, title and body, centred.
import QtQuick
import Hueloom

Item {
    id: page

    property string icon
    property string title
    property string body

    Column {
        anchors.verticalCenter: parent.verticalCenter
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        spacing: 0

        OnboardingIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            icon: page.icon
            color: AppTheme.accent
            width: 80
            height: 80
        }
        Item { width: 1; height: 40 }
        Text {
            width: parent.width
            text: page.title
            color: "white"
            font.pixelSize: 28
            font.bold: true
            lineHeight: 1.2
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: page.body
            color: Qt.rgba(1, 1, 1, 0.7)
            font.pixelSize: 16
            lineHeight: 1.5
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
