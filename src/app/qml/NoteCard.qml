// One saved note. Collapsed: the question (two lines at most), its date and
// a delete button. A tap expands it: the whole question, the critiqued
// painting when there is one, the answer (selectable) and small chips of the
// palette, the recipe and the date. A strip of the note's colour runs down
// its left edge; a note of the picked colour is tinted and outlined in it.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: root

    property string question
    property string response
    property color noteColor: "#9E9E9E"
    property string dateText
    property string paletteName
    property string recipeSummary
    property string imageSource
    property bool highlighted: false
    property bool expanded: false

    signal deleteClicked()

    readonly property color faint: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.5)

    implicitHeight: frame.height + 4

    Rectangle {
        id: frame
        objectName: "noteCardFrame"
        x: 12
        width: root.width - 24
        height: (root.expanded ? expandedBody.implicitHeight : collapsedBody.implicitHeight)
        radius: 12
        clip: true
        color: root.highlighted ? Qt.rgba(root.noteColor.r, root.noteColor.g, root.noteColor.b, 0.08)
                                : Qt.lighter(AppTheme.surface, 1.35)
        border.width: root.highlighted ? 1 : 0
        border.color: Qt.rgba(root.noteColor.r, root.noteColor.g, root.noteColor.b, 0.3)
        Behavior on color { ColorAnimation { duration: 200; easing.type: Easing.InOutQuad } }

        // The colour strip down the left edge.
        Rectangle {
            width: 4
            height: parent.height
            color: root.noteColor
        }

        MouseArea {
            anchors.fill: parent
            onClicked: root.expanded = !root.expanded
        }

        Item {
            id: collapsedBody
            width: parent.width
            implicitHeight: Math.max(collapsedColumn.implicitHeight + 20, 56)
            opacity: root.expanded ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Column {
                id: collapsedColumn
                x: 12
                y: 10
                width: parent.width - x - deleteCollapsed.width - 4
                spacing: 4
                Text {
                    objectName: "noteQuestion"
                    width: parent.width
                    text: root.question
                    color: AppTheme.onSurface
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
                Text {
                    objectName: "noteDate"
                    text: root.dateText
                    color: root.faint
                    font.pixelSize: 12
                }
            }
            DeleteButton {
                id: deleteCollapsed
                anchors.right: parent.right
                anchors.rightMargin: 4
                y: 6
                onClicked: root.deleteClicked()
            }
        }

        Item {
            id: expandedBody
            width: parent.width
            implicitHeight: expandedColumn.implicitHeight + 22
            opacity: root.expanded ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 200 } }

            Column {
                id: expandedColumn
                x: 12
                y: 10
                width: parent.width - 16
                spacing: 8
                Item {
                    width: parent.width
                    height: Math.max(fullQuestion.implicitHeight, deleteExpanded.height)
                    Text {
                        id: fullQuestion
                        width: parent.width - deleteExpanded.width - 4
                        text: root.question
                        color: AppTheme.onSurface
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        wrapMode: Text.Wrap
                    }
                    DeleteButton {
                        id: deleteExpanded
                        anchors.right: parent.right
                        onClicked: root.deleteClicked()
                    }
                }
                Image {
                    visible: root.imageSource.length > 0
                    width: Math.min(parent.width - 8, 320)
                    height: visible ? width * (implicitWidth > 0 ? implicitHeight / implicitWidth : 0.75) : 0
                    source: root.expanded ? root.imageSource : ""
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
                TextEdit {
                    objectName: "noteResponse"
                    width: parent.width - 8
                    text: root.response
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    color: AppTheme.onSurface
                    font.pixelSize: 14
                }
                Flow {
                    width: parent.width - 8
                    spacing: 12
                    NoteMetadataChip {
                        visible: root.paletteName.length > 0
                        icon: "palette"
                        text: root.paletteName
                        maxWidth: parent.width
                    }
                    NoteMetadataChip {
                        visible: root.recipeSummary.length > 0
                        icon: "flask"
                        text: root.recipeSummary
                        maxWidth: parent.width
                    }
                    NoteMetadataChip {
                        icon: "calendar"
                        text: root.dateText
                        maxWidth: parent.width
                    }
                }
            }
        }
    }

    component DeleteButton: AbstractButton {
        objectName: "noteDeleteButton"
        width: 36
        height: 36
        Accessible.name: qsTr("Delete note")
        contentItem: Item {
            MentorIcon {
                anchors.centerIn: parent
                width: 20
                height: 20
                icon: "delete"
                color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.4)
            }
        }
        background: Item {}
    }
}
