// The paints of a palette just made from the picture, shown for a moment in
// the middle of the screen: a dark rounded box holding one round swatch per
// paint with its name below, in centred rows that wrap. It never takes
// pointer events, so taps go on to the picture beneath it.
pragma ComponentBehavior: Bound
import QtQuick

Item {
    id: overlay

    // One {"name", "hex"} entry per paint, in the order they are shown.
    property var paints: []
    // The opacity the box fades to.
    property real targetOpacity: 1

    readonly property int fadeMs: 500
    readonly property real outerMargin: 24
    readonly property real horizontalPadding: 16
    readonly property real verticalPadding: 12
    readonly property real swatchSide: 36
    readonly property real nameWidth: 56
    readonly property real swatchSpacing: 12
    readonly property real rowSpacing: 10

    readonly property int paintCount: paints ? paints.length : 0
    // As many swatches a row as fit inside the margins and padding, at least one.
    readonly property int perRow: {
        const room = width - 2 * outerMargin - 2 * horizontalPadding
        return Math.max(1, Math.floor((room + swatchSpacing) / (nameWidth + swatchSpacing)))
    }
    readonly property var rows: {
        const result = []
        for (let start = 0; start < paintCount; start += perRow)
            result.push(paints.slice(start, start + perRow))
        return result
    }

    enabled: false

    Rectangle {
        id: box
        objectName: "analysisOverlayBox"
        anchors.centerIn: parent
        width: Math.min(rowsColumn.width + 2 * overlay.horizontalPadding, overlay.width - 2 * overlay.outerMargin)
        height: rowsColumn.height + 2 * overlay.verticalPadding
        radius: 16
        color: Qt.rgba(0, 0, 0, 0.75)

        // Starts transparent, so the box fades in when it first appears too.
        property real shownOpacity: 0
        opacity: shownOpacity
        Component.onCompleted: shownOpacity = Qt.binding(() => overlay.targetOpacity)
        Behavior on opacity {
            NumberAnimation { duration: overlay.fadeMs }
        }

        Column {
            id: rowsColumn
            anchors.centerIn: parent
            spacing: overlay.rowSpacing

            Repeater {
                model: overlay.rows

                Row {
                    id: swatchRow
                    required property var modelData
                    required property int index
                    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
                    spacing: overlay.swatchSpacing

                    Repeater {
                        model: swatchRow.modelData

                        Column {
                            id: swatch
                            required property var modelData
                            required property int index
                            objectName: "analysisSwatch" + (swatchRow.index * overlay.perRow + index)
                            width: overlay.nameWidth
                            spacing: 4

                            Rectangle {
                                objectName: "analysisSwatchCircle"
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: overlay.swatchSide
                                height: overlay.swatchSide
                                radius: width / 2
                                color: swatch.modelData.hex
                                border.width: 1
                                border.color: Qt.rgba(1, 1, 1, 0.54)
                            }
                            Text {
                                objectName: "analysisSwatchName"
                                width: overlay.nameWidth
                                text: swatch.modelData.name
                                color: "white"
                                font.pointSize: 8
                                lineHeight: 1.1
                                horizontalAlignment: Text.AlignHCenter
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
        }
    }
}
