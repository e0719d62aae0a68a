// The eight suggested questions, as a row of chips that scrolls sideways.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

ListView {
    id: root

    signal questionChosen(string question)

    readonly property var questions: [
        qsTr("How can I improve this mix?"),
        qsTr("Why does this mix look muddy?"),
        qsTr("How do I get closer to my target color?"),
        qsTr("Why is this color hard to mix?"),
        qsTr("Are there alternative approaches to this color?"),
        qsTr("What gaps does my palette have?"),
        qsTr("How versatile is my current palette?"),
        qsTr("Can my palette handle skin tones well?")
    ]

    objectName: "questionChips"
    height: 40
    orientation: ListView.Horizontal
    spacing: 8
    leftMargin: 12
    rightMargin: 12
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: questions

    delegate: AbstractButton {
        id: chip
        required property string modelData
        required property int index
        objectName: "questionChip" + index
        height: 36
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        leftPadding: 12
        rightPadding: 12
        implicitWidth: leftPadding + implicitContentWidth + rightPadding
        onClicked: root.questionChosen(modelData)
        contentItem: Text {
            text: chip.modelData
            color: AppTheme.onSurface
            font.pixelSize: 13
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: chip.pressed ? Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.2)
                                : "transparent"
            border.width: 1
            border.color: AppTheme.outline
        }
    }
}
