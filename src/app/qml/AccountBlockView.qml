// The account in the settings. Signed in: the e-mail, how the user signed in,
// "Sign Out" and "Delete Account" (asked once more in a dialog). Signed out:
// "Sign in", which opens the sign-in dialog. A failed account operation is
// shown under the block. It follows every account state while shown.
import QtQuick
import Hueloom

Column {
    id: block

    required property AccountBlock account

    spacing: 4

    // Signed in.
    Column {
        width: block.width
        visible: block.account.signedIn
        spacing: 4
        Text {
            objectName: "accountEmail"
            width: parent.width
            text: block.account.email
            color: AppTheme.onSurface
            font.pixelSize: 15
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Row {
            spacing: 6
            SettingsIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                icon: block.account.providerIcon
                color: AppTheme.onSurfaceVariant
            }
            Text {
                objectName: "accountProvider"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Signed in with %1").arg(block.account.providerName)
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 13
            }
        }
        Row {
            spacing: 8
            ThemedButton {
                objectName: "signOutButton"
                filled: false
                text: qsTr("Sign Out")
                labelColor: AppTheme.primary
                onClicked: block.account.signOut()
            }
            ThemedButton {
                objectName: "deleteAccountButton"
                filled: false
                text: qsTr("Delete Account")
                labelColor: "#E53935"
                onClicked: deleteDialog.open()
            }
        }
    }

    // Signed out.
    Row {
        width: block.width
        visible: !block.account.signedIn && block.account.available
        spacing: 8
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - signInButton.width - 8
            text: qsTr("Not signed in")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        ThemedButton {
            id: signInButton
            objectName: "signInButton"
            filled: false
            text: qsTr("Sign in")
            labelColor: AppTheme.primary
            onClicked: {
                block.account.clearSignInError()
                signInDialog.open()
            }
        }
    }

    Text {
        objectName: "accountError"
        width: block.width
        visible: block.account.errorMessage.length > 0
        text: block.account.errorMessage
        color: "#E53935"
        font.pixelSize: 13
        wrapMode: Text.Wrap
    }

    SignInDialog {
        id: signInDialog
        account: block.account
    }

    DeleteAccountDialog {
        id: deleteDialog
        onAccepted: block.account.deleteAccount()
    }
}
