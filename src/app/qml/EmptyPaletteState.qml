// Shown when the palette has no generated mixtures to choose from.
import QtQuick
import Hueloom

Column {
    spacing: 8

    OnboardingIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        icon: "palette"
        color: AppTheme.onSurfaceVariant
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("No matches available")
        color: AppTheme.onSurface
        font.pixelSize: 15
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: qsTr("Generate a palette first")
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 12
    }
}
