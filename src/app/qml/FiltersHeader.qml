// The filter surfaces' title row: "Image Filters" and a close button.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: header

    signal closeRequested()

    implicitHeight: 48

    Text {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Image Filters")
        color: AppTheme.onSurface
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    ToolButton {
        objectName: "closeButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: qsTr("Close")
        onClicked: header.closeRequested()
        contentItem: Item {
            implicitWidth: 24
            implicitHeight: 24
            LineIcon {
                anchors.fill: parent
                icon: "close"
                color: AppTheme.onSurface
            }
        }
    }
}
