// The landscape settings panel: 360 px wide against the left edge, from
// `topOffset` to the bottom, sliding in from the left; the title "Settings"
// with a close button, a divider and the settings content, scrolled.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: side

    required property SettingsContent content
    property bool isVisible: false
    property real topOffset: 0
    property Item backdrop

    signal closeRequested()
    signal tipsRequested()

    readonly property real panelWidth: 360
    readonly property int slideMs: 300

    x: 0
    y: topOffset
    width: panelWidth
    height: parent ? parent.height - topOffset : 0
    clip: true
    // Hidden, it lies outside its clip and must not take pointer events.
    enabled: isVisible

    GlassPanel {
        width: side.panelWidth
        height: side.height
        radius: 0
        backdrop: side.backdrop
        x: side.isVisible ? 0 : -side.panelWidth
        Behavior on x {
            NumberAnimation { duration: side.slideMs; easing.type: Easing.InOutCubic }
        }

        // The panel takes every press and wheel turn that its controls leave,
        // so none reaches the picture below (a pick, a zoom).
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: titleBar
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            height: 56
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Settings")
                color: AppTheme.onSurface
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            ToolButton {
                objectName: "settingsCloseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: qsTr("Close settings")
                onClicked: side.closeRequested()
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    LineIcon {
                        anchors.fill: parent
                        icon: "close"
                        color: AppTheme.onSurface
                    }
                }
            }
        }
        Rectangle {
            id: divider
            anchors.top: titleBar.bottom
            width: parent.width
            height: 1
            color: AppTheme.outline
        }

        Flickable {
            id: scroller
            anchors.top: divider.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            contentWidth: width
            contentHeight: contentView.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollBar.vertical: ScrollBar {}

            SettingsContentView {
                id: contentView
                x: 16
                width: scroller.width - 32
                content: side.content
                onTipsRequested: side.tipsRequested()
            }
        }
    }
}
