// One paint of a recipe: a 24 px slot whose fill, anchored at the right, is as
// wide as the paint's share, with the paint's name on the left and its
// percentage on the right. A name too long for its space scrolls back and
// forth. The text colour, and a backing plate where no colour reads on both
// the fill and the slot (white paints), come from the cards' model
// (paintRowTextStyle), so every row keeps 4.5 : 1.
import QtQuick
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: row

    property string name
    property color paintColor: "grey"
    property int percent: 0
    property color textColor: Qt.rgba(1, 1, 1, 0.95)
    property bool textBacked: false
    property color backingColor: "transparent"

    // Scrolling of an over-long name.
    readonly property int scrollStartDelayMs: 800
    readonly property real scrollSpeed: 30  // px per second
    readonly property int scrollPauseMs: 2000
    readonly property real nameOverflow: Math.max(0, nameText.implicitWidth - nameClip.width)

    implicitHeight: 24

    // The slot the fill lies in; its colour is the one the text colours were chosen against.
    Rectangle {
        objectName: "track"
        anchors.fill: parent
        color: AppTheme.paintRowTrack
    }

    Rectangle {
        objectName: "shareBar"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: row.width * Math.max(0, Math.min(100, row.percent)) / 100
        color: row.paintColor
        opacity: 0.7
    }

    // The shadow only helps light text; on a plate it is not needed (each
    // use sets layer.enabled from the row).
    component ShadowText: Text {
        font.pixelSize: 13
        layer.effect: DropShadow {
            color: Qt.rgba(0, 0, 0, 0.6)
            radius: 2
            samples: 5
            transparentBorder: true
        }
    }

    Rectangle {
        objectName: "nameBacking"
        visible: row.textBacked
        radius: 4
        color: row.backingColor
        x: nameClip.x - 4
        y: nameClip.y - 1
        width: Math.min(nameText.implicitWidth, nameClip.width) + 8
        height: nameClip.height + 2
    }
    Rectangle {
        objectName: "percentBacking"
        visible: row.textBacked
        radius: 4
        color: row.backingColor
        x: percentText.x - 4
        y: percentText.y - 1
        width: percentText.implicitWidth + 8
        height: percentText.implicitHeight + 2
    }

    Item {
        id: nameClip
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.right: percentText.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        height: nameText.implicitHeight
        clip: true

        ShadowText {
            id: nameText
            objectName: "paintName"
            text: row.name
            color: row.textColor
            layer.enabled: !row.textBacked
        }

        SequentialAnimation {
            id: scroller
            running: row.nameOverflow > 0 && row.visible
            loops: Animation.Infinite
            PauseAnimation { duration: row.scrollStartDelayMs }
            NumberAnimation {
                target: nameText; property: "x"; from: 0; to: -row.nameOverflow
                duration: row.nameOverflow / row.scrollSpeed * 1000
            }
            PauseAnimation { duration: row.scrollPauseMs }
            NumberAnimation {
                target: nameText; property: "x"; from: -row.nameOverflow; to: 0
                duration: row.nameOverflow / row.scrollSpeed * 1000
            }
            PauseAnimation { duration: row.scrollPauseMs - row.scrollStartDelayMs }
            onRunningChanged: if (!running) nameText.x = 0
        }
    }

    ShadowText {
        id: percentText
        objectName: "paintPercent"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: row.percent + "%"
        color: row.textColor
        layer.enabled: !row.textBacked
        font.weight: Font.Medium
    }
}
