// The mentor's round button: a 48 px circle in the primary colour with a
// graduation cap. While the painter is signed in it glows, the glow swelling
// and shrinking over 1.4 s each way; otherwise no glow shows. Without a
// press callback it does not react.
import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: root

    // Called without arguments on a press; null: the button does not react.
    property var pressCallback: null
    property bool glowing: false

    readonly property bool reacts: typeof pressCallback === "function"
    readonly property int pulseMs: 1400
    readonly property real glowSpread: 1
    property real pulse
    readonly property real glowBlur: 4 + 6 * pulse
    readonly property real glowOpacity: 0.1 + 0.35 * pulse

    implicitWidth: 48
    implicitHeight: 48

    // Runs only while it can be seen.
    SequentialAnimation on pulse {
        running: root.visible && root.glowing
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: root.pulseMs }
        NumberAnimation { from: 1; to: 0; duration: root.pulseMs }
    }

    RectangularGlow {
        objectName: "mentorGlow"
        anchors.fill: circle
        anchors.margins: -root.glowSpread
        visible: root.glowing
        glowRadius: root.glowBlur
        cornerRadius: width / 2 + glowRadius
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, root.glowOpacity)
    }

    AbstractButton {
        id: circle
        objectName: "mentorButton"
        anchors.fill: parent
        enabled: root.reacts
        opacity: enabled ? 1 : 0.5
        Accessible.name: qsTr("Mentor")
        ToolTip.visible: hovered
        ToolTip.timeout: 2000  // a sheet opened by the click may cover the button while the pointer stays
        ToolTip.text: qsTr("Mentor")
        onClicked: {
            const callback = root.pressCallback
            callback()
        }
        background: Rectangle {
            radius: width / 2
            color: circle.pressed ? Qt.lighter(AppTheme.primary, 1.15) : AppTheme.primary
        }
        contentItem: Item {
            MentorIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                icon: "school"
                color: Qt.rgba(1, 1, 1, 0.95)
            }
        }
    }
}
