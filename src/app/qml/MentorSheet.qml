// The mentor: three tabs on a sheet over the blurred screen. Chat asks
// questions about the picked colour, its recipe and the palette, and shows
// the answer as it arrives; Critique sends a photograph of a painting for an
// AI critique; Notes lists the saved answers and critiques. The sheet keeps
// nothing of its own beyond the open tab and the text being typed: the
// conversation lives on after it closes.
// Without "pragma ComponentBehavior: Bound": Qt 6.4's list views make their
// header and footer in a context of their own, which a bound component
// refuses, and they would silently not appear. Delegates reach the sheet's
// ids by name, so the lint's unqualified-access check is off for this file.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Hueloom

DraggableSheet {
    id: root

    property MentorSession session
    property NotesBook notes
    // Asks the screen for a painting to critique.
    signal paintingRequested()

    property int selectedTab: 0

    sheetName: "mentorSheet"
    onOpenChanged: {
        if (!open) return
        selectedTab = 0
        input.text = ""
    }

    readonly property color faint: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)

    Connections {
        target: root.session
        function onChatChanged() { scrollToEnd.restart() }
        function onCritiqueConfirmationRequested() { confirmDialog.open() }
    }

    // After the next layout, the chat shows its end.
    Timer {
        id: scrollToEnd
        interval: 0
        onTriggered: chatList.positionViewAtEnd()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The tab row.
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            spacing: 4
            Repeater {
                model: [
                    qsTr("Chat"),
                    root.session && root.session.critiqueCount > 0
                        ? qsTr("Critique (%1)").arg(root.session.critiqueCount) : qsTr("Critique"),
                    root.notes && root.notes.count > 0 ? qsTr("Notes (%1)").arg(root.notes.count) : qsTr("Notes")
                ]
                delegate: AbstractButton {
                    id: tab
                    required property string modelData
                    required property int index
                    objectName: "mentorTab" + index
                    Layout.fillWidth: true
                    implicitHeight: 40
                    onClicked: root.selectedTab = index
                    readonly property bool selected: root.selectedTab === index
                    contentItem: Text {
                        text: tab.modelData
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: tab.selected ? AppTheme.primary : root.faint
                        font.pixelSize: 14
                        font.weight: tab.selected ? Font.DemiBold : Font.Normal
                    }
                    background: Item {
                        Rectangle {
                            visible: tab.selected
                            anchors.bottom: parent.bottom
                            width: parent.width
                            height: 2
                            color: AppTheme.primary
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.selectedTab

            // Chat.
            ListView {
                id: chatList
                objectName: "chatList"
                clip: true
                spacing: 4
                model: root.session ? root.session.chat : null
                boundsBehavior: Flickable.StopAtBounds
                header: ChatBubble {
                    width: chatList.width
                    text: qsTr("Ask me anything about mixing this color. I can help with recipes, troubleshooting, palette advice, and more.")
                }
                delegate: ChatBubble {
                    required property int index
                    required property string content
                    required isUser
                    required hasBookmark
                    required saved
                    width: ListView.view.width
                    text: content
                    onBookmarkClicked: root.session.toggleBookmark(index)
                }
                footer: Column {
                    width: chatList.width
                    spacing: 4
                    ChatBubble {
                        width: parent.width
                        visible: root.session !== null && root.session.isStreaming
                        streaming: true
                        text: root.session ? root.session.streamingText : ""
                    }
                    ChatBubble {
                        width: parent.width
                        visible: root.session !== null && !root.session.isStreaming && root.session.hasError
                        isError: true
                        text: root.session ? root.session.errorText : ""
                    }
                    QuestionChips {
                        width: parent.width
                        visible: root.session !== null && !root.session.isStreaming
                        onQuestionChosen: question => root.session.sendQuestion(question)
                    }
                    Item { width: 1; height: 8 }
                }
            }

            // Critique.
            Item {
                Column {
                    objectName: "critiqueEmptyState"
                    anchors.centerIn: parent
                    spacing: 8
                    visible: root.session !== null && root.session.critiqueCount === 0 && !root.session.isCritiqueStreaming
                    MentorIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 40
                        height: 40
                        icon: "brush"
                        color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.4)
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("No painting critiques yet")
                        color: AppTheme.onSurface
                        font.pixelSize: 16
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: qsTr("Upload a painting to get AI feedback")
                        color: root.faint
                        font.pixelSize: 13
                    }
                    Button {
                        objectName: "uploadPaintingButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        highlighted: true
                        text: qsTr("Upload Painting")
                        enabled: root.session !== null && !root.session.isPickingImage && !root.session.isStreaming
                        onClicked: root.paintingRequested()
                    }
                }

                ListView {
                    id: critiqueList
                    objectName: "critiqueList"
                    anchors.fill: parent
                    visible: !(root.session !== null && root.session.critiqueCount === 0 && !root.session.isCritiqueStreaming)
                    clip: true
                    model: root.session ? root.session.critiques : null
                    delegate: CritiqueCard {
                        required imageSource
                        required critiqueText
                        required timeText
                        width: ListView.view.width
                    }
                    footer: CritiqueCard {
                        width: critiqueList.width
                        visible: root.session !== null && root.session.isCritiqueStreaming
                        height: visible ? implicitHeight : 0
                        running: true
                        imageSource: root.session ? root.session.runningCritiqueImage : ""
                        critiqueText: root.session ? root.session.critiqueStreamingText : ""
                    }
                }

                RoundButton {
                    objectName: "addPaintingButton"
                    visible: critiqueList.visible
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    width: 56
                    height: 56
                    highlighted: true
                    enabled: root.session !== null && !root.session.isPickingImage && !root.session.isCritiqueStreaming
                             && !root.session.isStreaming
                    onClicked: root.paintingRequested()
                    contentItem: Item {
                        MentorIcon {
                            anchors.centerIn: parent
                            width: 24
                            height: 24
                            icon: "add_photo"
                            color: AppTheme.onPrimary
                        }
                    }
                }
            }

            // Notes.
            Item {
                NotesEmptyState {
                    anchors.centerIn: parent
                    visible: root.notes !== null && root.notes.count === 0
                }
                ListView {
                    id: notesList
                    objectName: "mentorNotesList"
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: undoBar.visible ? undoBar.top : parent.bottom
                    clip: true
                    model: root.notes
                    delegate: NoteCard {
                        required property int index
                        required question
                        required response
                        required noteColor
                        required dateText
                        required paletteName
                        required recipeSummary
                        required imageSource
                        required highlighted
                        objectName: "mentorNoteCard" + index
                        width: ListView.view.width
                        onDeleteClicked: root.notes.deleteInline(index)
                    }
                }
                Rectangle {
                    id: undoBar
                    objectName: "noteUndoBar"
                    visible: root.notes !== null && root.notes.inlineUndoAvailable
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 48
                    color: AppTheme.surfaceContainerHighest
                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Note deleted")
                        color: AppTheme.onSurface
                        font.pixelSize: 14
                    }
                    // The Material style draws a flat Button's label in its own
                    // foreground whatever the palette says; the themed button
                    // keeps the primary colour the action is shown in.
                    ThemedButton {
                        objectName: "noteUndoButton"
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        filled: false
                        text: qsTr("Undo")
                        labelColor: AppTheme.primary
                        onClicked: root.notes.undoInlineDelete()
                    }
                }
            }
        }

        // The input area, on the Chat tab only.
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: inputRow.implicitHeight + 16
            visible: root.selectedTab === 0
            color: AppTheme.surface
            Rectangle {
                width: parent.width
                height: 1
                color: AppTheme.outline
                opacity: 0.5
            }
            RowLayout {
                id: inputRow
                anchors.fill: parent
                anchors.margins: 8
                spacing: 8
                ScrollView {
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.min(input.implicitHeight, 3 * 20 + input.topPadding + input.bottomPadding)
                    TextArea {
                        id: input
                        objectName: "mentorInput"
                        placeholderText: qsTr("Ask Hueloom...")
                        wrapMode: TextArea.Wrap
                        font.pixelSize: 15
                        inputMethodHints: Qt.ImhNoPredictiveText
                        background: Rectangle {
                            radius: 12
                            color: AppTheme.surfaceContainerHighest
                        }
                        Keys.onReturnPressed: event => {
                            if (event.modifiers & Qt.ShiftModifier) {
                                event.accepted = false
                                return
                            }
                            root.send()
                        }
                        Keys.onEnterPressed: root.send()
                    }
                }
                AbstractButton {
                    id: sendButton
                    objectName: "mentorSendButton"
                    // isStreaming first, so the binding follows it even while canSend() says no.
                    readonly property bool canSend: root.session !== null && !root.session.isStreaming
                                                    && root.session.canSend(input.text)
                    enabled: canSend
                    implicitWidth: 44
                    implicitHeight: 44
                    Accessible.name: qsTr("Send")
                    onClicked: root.send()
                    contentItem: Item {
                        MentorIcon {
                            anchors.centerIn: parent
                            width: 22
                            height: 22
                            icon: "send"
                            color: sendButton.canSend ? AppTheme.primary
                                 : Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.3)
                        }
                    }
                    background: Item {}
                }
            }
        }
    }

    CritiqueConfirmDialog {
        id: confirmDialog
        anchors.centerIn: parent
        imageSource: root.session ? root.session.pendingCritiqueImage : ""
        onAnswered: send => {
            if (send) root.selectedTab = 1
            root.session.answerCritiqueConfirmation(send)
        }
    }

    function send() {
        if (!session || !session.canSend(input.text)) return
        const question = input.text
        input.text = ""
        session.sendQuestion(question)
    }
}
