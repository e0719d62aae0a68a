// The first card of the recipe section: the pick's recipe fine-tuned beyond
// the generated mixtures, in whole percentages and in parts, and, when the
// palette reaches the colour poorly, the paint that would help most.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

Rectangle {
    id: card

    // The screen's fine-tuned recipe part; null hides the card.
    property FineTunedRecipe tuned: null

    readonly property bool shown: tuned !== null && (tuned.ready || tuned.isTuning)

    visible: shown
    implicitHeight: shown ? content.implicitHeight + 24 : 0
    radius: 14
    color: Qt.rgba(1, 1, 1, 0.06)
    border.color: Qt.rgba(1, 1, 1, 0.12)

    Column {
        id: content
        x: 12
        y: 12
        width: card.width - 24
        spacing: 8

        Row {
            spacing: 10
            width: parent.width

            Rectangle {
                objectName: "fineTunedSwatch"
                width: 36
                height: 36
                radius: 8
                color: card.tuned && card.tuned.ready ? card.tuned.color : "transparent"
                border.color: Qt.rgba(1, 1, 1, 0.25)
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    objectName: "fineTunedTitle"
                    text: qsTr("Fine-tuned")
                    color: AppTheme.onSurface
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "fineTunedDeltaE"
                    text: card.tuned && card.tuned.ready ? card.tuned.deltaEText : qsTr("Fine-tuning...")
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
        }

        Repeater {
            model: card.tuned && card.tuned.ready ? card.tuned.paints : []
            delegate: Row {
                id: paintRow
                required property var modelData
                spacing: 8
                Rectangle {
                    width: 14
                    height: 14
                    radius: 7
                    color: paintRow.modelData.hex
                    anchors.verticalCenter: parent.verticalCenter
                }
                Text {
                    text: qsTr("%1% %2").arg(paintRow.modelData.percent).arg(paintRow.modelData.name)
                    color: AppTheme.onSurface
                    font.pixelSize: 13
                }
            }
        }

        Text {
            objectName: "fineTunedParts"
            visible: card.tuned !== null && card.tuned.ready && card.tuned.partsText.length > 0
            text: qsTr("Parts %1").arg(card.tuned ? card.tuned.partsText : "")
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
        }

        ThemedButton {
            objectName: "addPaintButton"
            visible: card.tuned !== null && card.tuned.offersPaint
            text: qsTr("Add a paint")
            onClicked: card.tuned.addSuggestedPaint()
        }
        Text {
            objectName: "addPaintSuggestion"
            visible: card.tuned !== null && card.tuned.offersPaint
            width: parent.width
            wrapMode: Text.Wrap
            text: card.tuned ? qsTr("%1: %2").arg(card.tuned.suggestedName).arg(card.tuned.gainText) : ""
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 12
        }
    }
}
