// Under a palette view's switch: how much of the picture the palette can mix,
// in line with the switch's title.
import QtQuick
import Hueloom

Item {
    id: line

    property int percent: 0

    implicitHeight: 28

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 40
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("%1 % within reach").arg(line.percent)
        color: AppTheme.accent
        font.pixelSize: 13
        elide: Text.ElideRight
    }
}
