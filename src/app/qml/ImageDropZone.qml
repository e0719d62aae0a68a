// Wraps the screen's content and accepts a file dragged onto it: while a
// drag is over it an overlay in the accent colour says "Drop image here"; a
// drop hands over the first file only (the others are ignored). The file's
// type is not checked here; loading reports what cannot be decoded.
import QtQuick
import Hueloom

Item {
    id: zone

    default property alias content: contentHolder.data
    property bool isDragging: false

    signal imageDropped(url file)

    Item {
        id: contentHolder
        anchors.fill: parent
    }

    DropArea {
        id: dropArea
        anchors.fill: parent
        onEntered: drag => {
            zone.isDragging = true
            drag.accept(Qt.CopyAction)
        }
        onExited: zone.isDragging = false
        onDropped: drop => {
            zone.isDragging = false
            if (!drop.hasUrls || drop.urls.length === 0) return
            drop.accept(Qt.CopyAction)
            zone.imageDropped(drop.urls[0])
        }
    }

    Rectangle {
        objectName: "dropOverlay"
        anchors.fill: parent
        visible: zone.isDragging
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.1)
        border.width: 2
        border.color: AppTheme.primary

        Column {
            anchors.centerIn: parent
            spacing: 16
            LineIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                icon: "add_photo"
                color: AppTheme.primary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Drop image here")
                color: AppTheme.primary
                font.pixelSize: 16
            }
        }
    }
}
