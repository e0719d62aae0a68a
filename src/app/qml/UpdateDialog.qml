// "A newer version is out": the title and message the view model words, and
// "Later" / "Download" (emphasised), on the application's raised surface.
// Its width is fixed by its parent, so the wrapped message and the buttons
// never size the dialog and each other in a loop.
import QtQuick
import QtQuick.Controls
import Hueloom

Dialog {
    id: dialog

    property string message
    readonly property real preferredWidth: 420
    readonly property real margin: 24

    objectName: "updateDialog"
    modal: true
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 2 * margin)
    padding: margin
    topPadding: 16

    background: Rectangle {
        color: AppTheme.dialogSurface
        radius: 16
    }

    header: Text {
        objectName: "updateDialogTitle"
        text: dialog.title
        color: AppTheme.onSurface
        font.pixelSize: 20
        font.weight: Font.DemiBold
        leftPadding: dialog.margin
        rightPadding: dialog.margin
        topPadding: dialog.margin
        elide: Text.ElideRight
    }

    contentItem: Text {
        objectName: "updateDialogMessage"
        text: dialog.message
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: buttonRow.implicitHeight + dialog.margin
        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: dialog.margin
            anchors.top: parent.top
            spacing: 8
            ThemedButton {
                objectName: "updateLaterButton"
                text: qsTr("Later")
                filled: false
                onClicked: dialog.reject()
            }
            ThemedButton {
                objectName: "updateDownloadButton"
                text: qsTr("Download")
                onClicked: dialog.accept()
            }
        }
    }
}
