// Signing in with an e-mail and a password. It shows the service address the
// password goes to, a spinner on "Sign in" while the attempt runs and the
// service's answer when it fails; it closes when the account is signed in.
// The password field is emptied whenever the dialog closes.
import QtQuick
import QtQuick.Controls
import Hueloom

Dialog {
    id: dialog

    required property AccountBlock account
    readonly property real preferredWidth: 400
    readonly property real margin: 24

    objectName: "signInDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 2 * margin)
    padding: margin
    topPadding: 16
    title: qsTr("Sign in")
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    onOpened: emailField.forceActiveFocus()
    onClosed: passwordField.clear()

    function submit() {
        dialog.account.signIn(emailField.text, passwordField.text)
    }

    Connections {
        target: dialog.account
        function onSignInSucceeded() { dialog.close() }
    }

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

    Column {
        width: dialog.availableWidth
        spacing: 12
        TextField {
            id: emailField
            objectName: "signInEmail"
            width: parent.width
            placeholderText: qsTr("E-mail")
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: !dialog.account.signingIn
            onAccepted: passwordField.forceActiveFocus()
        }
        TextField {
            id: passwordField
            objectName: "signInPassword"
            width: parent.width
            placeholderText: qsTr("Password")
            echoMode: TextInput.Password
            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
            enabled: !dialog.account.signingIn
            onAccepted: dialog.submit()
        }
        Text {
            objectName: "signInService"
            width: parent.width
            text: qsTr("Service: %1").arg(dialog.account.serviceAddress)
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
            elide: Text.ElideMiddle
        }
        Text {
            objectName: "signInError"
            width: parent.width
            visible: text.length > 0
            text: dialog.account.signInError
            color: "#E53935"
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + dialog.margin
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: dialog.margin
            spacing: 8
            ThemedButton {
                objectName: "signInCancelButton"
                text: qsTr("Cancel")
                filled: false
                onClicked: dialog.close()
            }
            ThemedButton {
                objectName: "signInSubmitButton"
                text: qsTr("Sign in")
                enabled: !dialog.account.signingIn
                labelColor: dialog.account.signingIn ? "transparent" : AppTheme.onAccent
                onClicked: dialog.submit()
                ArcSpinner {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    color: AppTheme.onAccent
                    visible: dialog.account.signingIn
                }
            }
        }
    }
}
