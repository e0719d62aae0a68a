// One choice of several, side by side, without a selected-mark: the
// selected segment is filled. `chosen` passes the one value picked.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

Row {
    id: segments
    property var choices: []
    // Shown on the segments; empty: the choices themselves.
    property var labels: []
    property var current
    signal chosen(var value)
    spacing: 0
    Repeater {
        model: segments.choices.length
        delegate: AbstractButton {
            id: segment
            required property int index
            readonly property bool selected: segments.choices[index] === segments.current
            objectName: segments.objectName + "_" + String(segments.choices[index])
            width: (segments.width) / segments.choices.length
            height: 36
            focusPolicy: Qt.StrongFocus
            readonly property string label: segments.labels.length > 0 ? segments.labels[index]
                                                                       : String(segments.choices[index])
            Accessible.name: label
            onClicked: segments.chosen(segments.choices[index])
            background: Rectangle {
                color: segment.selected ? AppTheme.primaryContainer : "transparent"
                border.color: AppTheme.outline
                border.width: 1
                radius: 0
                FocusRing {
                    control: segment
                    shown: segment.visualFocus
                }
            }
            contentItem: Text {
                text: segment.label
                color: AppTheme.onSurface
                font.pixelSize: 14
                font.weight: segment.selected ? Font.DemiBold : Font.Normal
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
