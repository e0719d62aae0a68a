// The modal overlay over the whole window while a palette is generated, or
// when its generation failed. It blocks every input below it and is not
// dismissed by a tap outside or the Escape key. The view model holds whether
// it is shown and in which form; the overlay only asks: "Retry" first asks to
// close it, then to retry when retrying is offered.
import QtQuick
import QtQuick.Controls
import Hueloom

FocusScope {
    id: overlay

    property bool shown: false
    property bool failed: false
    // Shown in the failure form; "" gives a general message.
    property string errorMessage
    property bool canRetry: true

    signal closeRequested()
    signal retryRequested()

    anchors.fill: parent
    visible: shown
    focus: shown
    z: 1000

    function retry() {
        closeRequested()
        if (canRetry) retryRequested()
    }

    // The barrier: dims the window and takes every click, wheel and key.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.54)
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
    }
    Keys.onPressed: event => event.accepted = true

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, Math.max(280, body.implicitWidth + 48))
        height: body.implicitHeight + 48
        radius: 28
        color: AppTheme.surfaceContainerHighest

        Column {
            id: body
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 24

            Column {
                visible: !overlay.failed
                width: parent.width
                spacing: 24
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    running: overlay.shown && !overlay.failed
                }
                Text {
                    objectName: "overlayMessage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Preparing palette...")
                    color: AppTheme.onSurface
                    font.pixelSize: 16
                }
            }

            Column {
                visible: overlay.failed
                width: parent.width
                spacing: 16
                LineIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 48
                    height: 48
                    icon: "error"
                    color: "#EF5350"
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Generation Failed")
                    color: AppTheme.onSurface
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "failureMessage"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: overlay.errorMessage.length > 0 ? overlay.errorMessage : qsTr("An error occurred")
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 14
                }
                Button {
                    objectName: "retryButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    highlighted: true
                    text: qsTr("Retry")
                    onClicked: overlay.retry()
                    leftPadding: 16 + 24
                    LineIcon {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        icon: "refresh"
                        color: AppTheme.onPrimary
                    }
                }
            }
        }
    }
}
