// "Saved Notes": every note, newest first, as NoteCards; the notes of the
// picked colour highlighted, the first of them brought near the top when
// the sheet opens. A card's delete removes the note; the screen's notice
// offers to undo it. "Export" writes the notes as Markdown.
// Without "pragma ComponentBehavior: Bound": Qt 6.4's list views make their
// header and footer in a context of their own, which a bound component
// refuses, and they would silently not appear. Delegates reach the sheet's
// ids by name, so the lint's unqualified-access check is off for this file.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import Hueloom

DraggableSheet {
    id: root

    property NotesBook notes
    signal exportRequested()

    sheetName: "notesSheet"

    onOpenChanged: if (open) scrollTimer.restart()

    // After the first frame, so the cards have their heights.
    Timer {
        id: scrollTimer
        interval: 16
        onTriggered: {
            const row = root.notes ? root.notes.firstHighlightedRow() : -1
            if (row < 0) return
            // Where the card would sit at the top, then 10 % of the view lower, eased there from here.
            const start = list.contentY
            list.positionViewAtIndex(row, ListView.Beginning)
            const target = Math.max(list.originY, list.contentY - list.height * 0.1)
            list.contentY = start
            scroll.from = start
            scroll.to = target
            scroll.restart()
        }
    }
    NumberAnimation {
        id: scroll
        target: list
        property: "contentY"
        duration: 300
        easing.type: Easing.InOutQuad
    }

    Item {
        anchors.fill: parent

        Row {
            id: header
            x: 20
            spacing: 8
            Text {
                text: qsTr("Saved Notes")
                color: AppTheme.onSurface
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Text {
                objectName: "notesCount"
                anchors.baseline: parent.children[0].baseline
                text: "(" + (root.notes ? root.notes.count : 0) + ")"
                color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)
                font.pixelSize: 16
            }
        }
        ToolButton {
            objectName: "exportNotesButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: header.verticalCenter
            visible: root.notes !== null && root.notes.count > 0
            // The style would write it in capitals; labels keep their spelling.
            font.capitalization: AppTheme.labelCapitalization
            text: qsTr("Export")
            onClicked: root.exportRequested()
        }

        NotesEmptyState {
            anchors.centerIn: parent
            visible: root.notes !== null && root.notes.count === 0
        }

        ListView {
            id: list
            objectName: "notesList"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true
            model: root.notes
            footer: Item { height: 24 }
            boundsBehavior: Flickable.StopAtBounds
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
                objectName: "noteCard" + index
                width: ListView.view.width
                onDeleteClicked: root.notes.deleteFromSheet(index)
            }
        }
    }
}
