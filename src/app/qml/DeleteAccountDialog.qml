// "Delete Account?": the last word before the account and all its data go.
// Accepted only by "Delete".
import QtQuick
import QtQuick.Controls
import Hueloom

Dialog {
    id: dialog

    readonly property real preferredWidth: 400
    readonly property real margin: 24

    objectName: "deleteAccountDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 2 * margin)
    padding: margin
    topPadding: 16
    title: qsTr("Delete Account?")

    background: Rectangle {
        color: AppTheme.dialogSurface
        radius: 16
    }

    header: Text {
        text: dialog.title
        color: AppTheme.onSurface
        font.pixelSize: 20
        font.weight: Font.DemiBold
        leftPadding: dialog.margin
        topPadding: dialog.margin
    }

    contentItem: Text {
        text: qsTr("This will permanently delete your account and all associated data. This cannot be undone.")
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 14
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + dialog.margin
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: dialog.margin
            spacing: 8
            ThemedButton {
                objectName: "deleteCancelButton"
                text: qsTr("Cancel")
                filled: false
                onClicked: dialog.reject()
            }
            ThemedButton {
                objectName: "deleteConfirmButton"
                text: qsTr("Delete")
                filled: false
                labelColor: "#E53935"
                onClicked: dialog.accept()
            }
        }
    }
}
