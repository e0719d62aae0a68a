// One message of the mentor chat. The painter's questions sit at the right
// on the primary colour at 20 %; the mentor's answers at the left on the
// highest surface colour, selectable. Under an answer that replies to a
// question, a bookmark saves it as a note (filled once saved).
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: root

    property string text
    property bool isUser: false
    property bool hasBookmark: false
    property bool saved: false
    // Drawn as the answer being received: the text with a cursor, or the
    // typing dots before any text.
    property bool streaming: false
    // The error bubble: the error colours, no bookmark.
    property bool isError: false

    signal bookmarkClicked()

    readonly property real sideMargin: 12
    readonly property real farMargin: 48
    readonly property real maxBubbleWidth: width - sideMargin - farMargin

    implicitHeight: bubble.height + (bookmark.visible ? bookmark.height : 0) + 4

    Rectangle {
        id: bubble
        objectName: root.isError ? "errorBubble" : root.streaming ? "streamingBubble" : "chatBubble"
        x: root.isUser ? root.width - root.sideMargin - width : root.sideMargin
        width: Math.min(root.maxBubbleWidth, body.implicitWidth + 28)
        height: body.implicitHeight + 20
        radius: 16
        color: root.isError ? Qt.rgba(AppTheme.error.r, AppTheme.error.g, AppTheme.error.b, 0.25)
             : root.isUser ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.2)
             : AppTheme.surfaceContainerHighest

        Item {
            id: body
            x: 14
            y: 10
            width: root.maxBubbleWidth - 28
            implicitWidth: root.streaming && root.text.length === 0 ? dots.width : Math.min(width, natural.implicitWidth)
            implicitHeight: root.streaming && root.text.length === 0 ? dots.height : message.implicitHeight

            // The text's width on one line (with room for the cursor), so a short message gets a narrow bubble.
            Text {
                id: natural
                visible: false
                text: root.text + (root.streaming ? " |" : "")
                font: message.font
                textFormat: Text.PlainText
            }

            TextEdit {
                id: message
                objectName: "bubbleText"
                visible: !(root.streaming && root.text.length === 0)
                width: body.width
                readOnly: true
                selectByMouse: !root.isUser
                wrapMode: TextEdit.Wrap
                textFormat: root.streaming ? TextEdit.RichText : TextEdit.PlainText
                // The cursor after a growing answer, in the primary colour.
                text: root.streaming
                      ? root.escaped(root.text) + "<span style=\"color:" + AppTheme.primary + "\"> |</span>" // untranslated: markup of the cursor
                      : root.text
                color: AppTheme.onSurface
                font.pixelSize: root.isUser ? 16 : 14
            }

            TypingIndicator {
                id: dots
                visible: root.streaming && root.text.length === 0
            }
        }
    }

    AbstractButton {
        id: bookmark
        objectName: "bookmarkButton"
        visible: !root.isUser && root.hasBookmark && !root.streaming && !root.isError
        x: root.sideMargin + 4
        y: bubble.height + 2
        width: 32
        height: 32
        Accessible.name: root.saved ? qsTr("Remove from notes") : qsTr("Save to notes")
        onClicked: root.bookmarkClicked()
        contentItem: Item {
            MentorIcon {
                anchors.centerIn: parent
                width: 18
                height: 18
                icon: root.saved ? "bookmark_filled" : "bookmark"
                color: root.saved ? AppTheme.primary
                                  : Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.4)
            }
        }
        background: Item {}
    }

    function escaped(text) {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/\n/g, "<br>")
    }
}
