// The shown match: target and mix side by side, the palette chip and the
// rating, the paint rows, and the alternatives. A tap on the rating shows
// the numeric colour difference for two seconds.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Column {
    id: content

    // One row of the recipes, as a map of its roles (RecipeListModel.get).
    property var match
    property RecipeListModel matches: null
    property int selectedIndex: 0
    property color targetColor
    property string paletteName
    property string qualityDisplayMode: "stars"
    property bool showDeltaE: false

    readonly property int revertAfterMs: 2000

    signal matchIndexChanged(int index)
    // The palette chip was clicked: the palette in use is one click from its builder.
    signal paletteChipClicked()

    spacing: 12

    function onQualityTap() {
        showDeltaE = true
        revertTimer.restart()
    }

    // Destroyed with the content, so it never fires for a card no longer shown.
    Timer {
        id: revertTimer
        interval: content.revertAfterMs
        onTriggered: content.showDeltaE = false
    }

    ColorComparisonBanner {
        width: content.width
        targetColor: content.targetColor
        mixColor: content.match ? content.match.color : "transparent"
    }

    Item {
        width: content.width
        height: Math.max(chip.height, indicator.height)

        // The chip hugs its name up to the room the rating leaves; the name's
        // width is worked out from that room, never from the chip's own width.
        Rectangle {
            id: chip
            objectName: "paletteChip"
            readonly property real roomForChip: Math.max(0, parent.width - indicator.width - 12)
            readonly property real chipPadding: 10
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            height: 28
            width: chipRow.implicitWidth + 2 * chipPadding
            radius: 8
            color: "transparent"
            border.width: 1
            border.color: chipArea.containsMouse ? AppTheme.onSurfaceVariant : AppTheme.outline
            MouseArea {
                id: chipArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                Accessible.name: qsTr("Customize palette")
                onClicked: content.paletteChipClicked()
            }
            Row {
                id: chipRow
                anchors.left: parent.left
                anchors.leftMargin: chip.chipPadding
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                OnboardingIcon {
                    id: chipIcon
                    width: 16
                    height: 16
                    icon: "palette"
                    color: AppTheme.onSurfaceVariant
                }
                Text {
                    objectName: "paletteName"
                    text: content.paletteName
                    color: AppTheme.onSurface
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    width: Math.max(0, Math.min(implicitWidth,
                                                chip.roomForChip - 2 * chip.chipPadding - chipIcon.width - chipRow.spacing))
                }
            }
        }

        Item {
            id: indicator
            objectName: "qualityIndicator"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(rating.implicitWidth, deltaE.implicitWidth)
            height: Math.max(rating.implicitHeight, deltaE.implicitHeight)

            QualityRating {
                id: rating
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                distance: content.match ? content.match.distance : NaN
                mode: content.qualityDisplayMode
                opacity: content.showDeltaE ? 0 : 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
            Text {
                id: deltaE
                objectName: "deltaEText"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: content.match ? content.match.deltaEText : ""
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 14
                font.family: AppTheme.monospaceFamily
                opacity: content.showDeltaE ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
            }
            TapHandler {
                onTapped: content.onQualityTap()
                onLongPressed: content.onQualityTap()
            }
        }
    }

    Column {
        width: content.width
        spacing: 6
        Repeater {
            model: content.match ? content.match.paints : []
            RecipePaintRow {
                required property var modelData
                width: content.width // qmllint disable unqualified
                name: modelData.name
                paintColor: modelData.color
                percent: modelData.percent
                textColor: modelData.textColor
                textBacked: modelData.textBacked
                backingColor: modelData.backingColor
            }
        }
    }

    Column {
        visible: content.matches !== null && content.matches.count > 1
        width: content.width
        spacing: 8
        Rectangle {
            width: content.width
            height: 1
            color: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)
        }
        AlternativeSwatchesRow {
            objectName: "alternatives"
            width: content.width
            matches: content.matches
            selectedIndex: content.selectedIndex
            onMatchIndexChanged: index => content.matchIndexChanged(index)
        }
    }
}
