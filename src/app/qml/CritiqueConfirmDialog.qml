// Asks before a painting is sent for a critique: the painting shown whole
// within 400 × 400, "Cancel" and "Send for Critique". Dismissing it is a no.
import QtQuick
import QtQuick.Controls
import Hueloom

Dialog {
    id: root

    property string imageSource
    signal answered(bool send)

    objectName: "critiqueConfirmDialog"
    title: qsTr("Critique this painting?")
    modal: true
    property bool sendChosen: false
    onAboutToShow: sendChosen = false
    onClosed: answered(sendChosen)

    Item {
        implicitWidth: Math.min(400, picture.implicitWidth > 0 ? picture.implicitWidth : 400)
        implicitHeight: Math.min(400, picture.paintedHeight > 0 ? picture.paintedHeight : 300)
        Rectangle {
            anchors.fill: picture
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: AppTheme.outline
        }
        Image {
            id: picture
            anchors.centerIn: parent
            width: Math.min(400, parent.width)
            height: Math.min(400, parent.height)
            source: root.imageSource
            fillMode: Image.PreserveAspectFit
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "critiqueCancelButton"
            text: qsTr("Cancel")
            flat: true
            onClicked: root.close()
        }
        Button {
            objectName: "critiqueSendButton"
            text: qsTr("Send for Critique")
            highlighted: true
            onClicked: {
                root.sendChosen = true
                root.close()
            }
        }
    }
}
