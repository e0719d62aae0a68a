// A text button in the application's colours: filled with the accent and
// written in the accent's dark tone (the emphasised action), or plain text
// on the surface. Labels keep their spelling; a focus ring shows keyboard focus.
import QtQuick
import QtQuick.Controls
import Hueloom

Button {
    id: button

    property bool filled: true
    property color labelColor: filled ? AppTheme.onAccent : AppTheme.onSurface

    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    font.capitalization: AppTheme.labelCapitalization
    font.pixelSize: 14
    font.weight: Font.Medium
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10

    contentItem: Text {
        text: button.text
        font: button.font
        color: button.labelColor
        opacity: button.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 40
        radius: height / 2
        color: {
            if (button.filled)
                return button.down ? Qt.darker(AppTheme.accent, 1.15) : AppTheme.accent
            return button.down ? Qt.rgba(1, 1, 1, 0.14) : button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
        }
        FocusRing {
            control: button
            shown: button.visualFocus
            radius: height / 2
        }
    }
}
