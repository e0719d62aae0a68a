// One painting critique: the painting, then the critique as it arrives;
// while running without text, a spinner and "Analyzing painting...";
// once finished, how long ago and that it went to the notes.
import QtQuick
import Hueloom

Item {
    id: root

    property string imageSource
    property string critiqueText
    property string timeText
    property bool running: false

    implicitHeight: column.implicitHeight + 16

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        anchors.bottomMargin: 8
        radius: 12
        color: AppTheme.surfaceContainerHighest
    }

    Column {
        id: column
        x: 24
        y: 12
        width: root.width - 48
        spacing: 10

        Image {
            width: Math.min(parent.width, 360)
            height: implicitWidth > 0 ? width * implicitHeight / implicitWidth : 0
            source: root.imageSource
            fillMode: Image.PreserveAspectFit
            asynchronous: true
        }
        TextEdit {
            objectName: "critiqueText"
            visible: root.critiqueText.length > 0
            width: parent.width
            text: root.critiqueText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: AppTheme.onSurface
            font.pixelSize: 14
        }
        Row {
            visible: root.running && root.critiqueText.length === 0
            spacing: 8
            ArcSpinner {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                strokeWidth: 2
                color: AppTheme.primary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Analyzing painting...")
                color: AppTheme.onSurface
                font.pixelSize: 14
            }
        }
        Text {
            objectName: "critiqueSavedLine"
            visible: !root.running && root.timeText.length > 0
            text: root.timeText + qsTr(" • Auto-saved to Notes")
            color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)
            font.pixelSize: 12
        }
    }
}
