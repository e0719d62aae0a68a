// The landscape filter panel: 360 px wide against the left edge, from
// `topOffset` to the bottom, sliding out of view to the left when hidden.
// It stays built while hidden; its controls always show the screen's values.
import QtQuick
import Hueloom

Item {
    id: side

    property bool isVisible: false
    property real topOffset: 0
    property Item backdrop
    required property FilterSession filters
    required property ScreenSettings settings

    signal closeRequested()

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
        objectName: "sidePanelSurface"
        width: side.panelWidth
        height: side.height
        radius: 0
        backdrop: side.backdrop
        x: side.isVisible ? 0 : -side.panelWidth
        Behavior on x {
            NumberAnimation { duration: side.slideMs; easing.type: Easing.InOutCubic }
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.topMargin: 8
            contentWidth: width
            contentHeight: column.implicitHeight + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column
                width: scroller.width - 16

                FiltersHeader {
                    width: parent.width
                    onCloseRequested: side.closeRequested()
                }
                ImageFilterControls {
                    width: parent.width
                    filters: side.filters
                    settings: side.settings
                }
            }
        }
    }
}
