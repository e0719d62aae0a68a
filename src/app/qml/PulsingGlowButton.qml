// The "Ask Hueloom" button: a label with a sparkle on a rounded box in the
// primary colour, surrounded by a glow of that colour that swells and
// shrinks without end while the button is shown. While an answer is awaited
// it reads "Asking..." with a small spinner and glows brighter and wider.
// Without a press callback it does not react.
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: root

    // Called without arguments on a press; null: the button does not react.
    property var pressCallback: null
    property bool asking: false

    readonly property bool reacts: typeof pressCallback === "function"
    readonly property int pulseMs: 1400
    readonly property real cornerRadius: 20
    readonly property real boxPadding: 4
    // The glow reaches this far beyond the box before it is blurred.
    readonly property real glowSpread: 1

    // True while nobody can see the glow (its toolbar faded out): the pulse waits.
    property bool paused: false

    // The pulse: 0 → 1 → 0, each way in `pulseMs`, read from the clock in
    // steps of `pulseStepMs`. Every step redraws the whole window, which
    // without a graphics card costs a third of a core at the display's 60
    // frames a second; a glow breathing over 1.4 s looks the same at 20.
    readonly property int pulseStepMs: 100
    property real pulse
    property real pulseStartMs: Date.now()
    readonly property bool pulsing: visible && !paused
    readonly property real glowBlur: asking ? 16 * pulse + 12 : 6 * pulse + 4
    readonly property real glowOpacity: asking ? 0.5 * pulse + 0.3 : 0.35 * pulse + 0.1

    readonly property string label: asking ? qsTr("Asking...") : qsTr("Ask Hueloom")
    readonly property color foreground: Qt.rgba(1, 1, 1, 0.95)

    implicitWidth: box.width
    implicitHeight: box.height

    onPulsingChanged: if (pulsing) pulseStartMs = Date.now() - pulse * pulseMs

    Timer {
        interval: root.pulseStepMs
        repeat: true
        running: root.pulsing
        onTriggered: {
            const phase = ((Date.now() - root.pulseStartMs) % (2 * root.pulseMs)) / root.pulseMs
            root.pulse = phase <= 1 ? phase : 2 - phase
        }
    }

    RectangularGlow {
        objectName: "glow"
        anchors.fill: box
        anchors.margins: -root.glowSpread
        glowRadius: root.glowBlur
        cornerRadius: root.cornerRadius + root.glowSpread + glowRadius
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, root.glowOpacity)
    }

    Rectangle {
        id: box
        width: button.implicitWidth + 2 * root.boxPadding
        height: button.implicitHeight
        radius: root.cornerRadius
        color: AppTheme.primary

        AbstractButton {
            id: button
            objectName: "askButton"
            x: root.boxPadding
            enabled: root.reacts
            implicitHeight: 40
            leftPadding: 12
            rightPadding: 16
            implicitWidth: leftPadding + implicitContentWidth + rightPadding
            onClicked: {
                const callback = root.pressCallback
                callback()
            }

            contentItem: Row {
                spacing: 8

                Item {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    LineIcon {
                        anchors.fill: parent
                        visible: !root.asking
                        icon: "sparkle"
                        color: root.foreground
                    }
                    ArcSpinner {
                        objectName: "askingSpinner"
                        anchors.centerIn: parent
                        width: 14
                        height: 14
                        strokeWidth: 2
                        visible: root.asking
                        color: root.foreground
                    }
                }
                // The theme's large label style.
                Text {
                    objectName: "askLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.label
                    color: root.foreground
                    font.pixelSize: 14
                    font.weight: Font.Medium
                    font.letterSpacing: 0.1
                }
            }
            background: Rectangle {
                radius: root.cornerRadius
                color: button.pressed ? Qt.rgba(1, 1, 1, 0.12) : button.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
            }
        }
    }
}
