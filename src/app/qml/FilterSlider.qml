// A parameter slider of the filter surfaces: "Label: value" above the slider.
// Every step is reported while dragging, not only at release.
import QtQuick
import QtQuick.Controls
import Hueloom

Column {
    id: control

    property string label
    property real from: 0
    property real to: 1
    property real stepSize: 1
    // Decimals of the caption's value.
    property int decimals: 0
    property real value: 0

    signal moved(real value)

    spacing: 0

    Text {
        objectName: "caption"
        leftPadding: 40
        text: control.label + ": " + control.value.toFixed(control.decimals)
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    Slider {
        id: slider
        objectName: "slider"
        width: control.width
        from: control.from
        to: control.to
        stepSize: control.stepSize
        snapMode: Slider.SnapAlways
        value: control.value
        Accessible.name: control.label
        onMoved: control.moved(slider.value)
    }
}
