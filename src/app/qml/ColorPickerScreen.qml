// The main working screen. For now an empty stage in the screen colour.
import QtQuick
import Hueloom

Item {
    id: colorPicker
    objectName: "colorPickerScreen"

    property AppServices services

    Rectangle {
        anchors.fill: parent
        color: AppTheme.screenBackground
    }
}
