// "Sign in required": an AI feature was asked for without an account, or the
// service no longer accepts the session. "Sign in" goes on to the sign-in
// dialog; "Cancel" leaves things as they were.
import QtQuick
import QtQuick.Controls
import Hueloom

Dialog {
    id: dialog

    readonly property real preferredWidth: 400
    readonly property real margin: 24

    // "Sign in" was chosen; the dialog has closed.
    signal signInChosen()

    objectName: "signInPromptDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 2 * margin)
    padding: margin
    topPadding: 16
    title: qsTr("Sign in required")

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
        text: qsTr("Sign in to use AI recipes")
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
                objectName: "signInPromptCancelButton"
                text: qsTr("Cancel")
                filled: false
                onClicked: dialog.reject()
            }
            ThemedButton {
                objectName: "signInPromptSignInButton"
                text: qsTr("Sign in")
                onClicked: {
                    dialog.accept()
                    dialog.signInChosen()
                }
            }
        }
    }
}
