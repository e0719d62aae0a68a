// The portrait filter sheet: a modal bottom sheet at most 75 % of the window
// high, rounded at the top, its content scrolling; the same controls as the
// side panel.
import QtQuick
import QtQuick.Controls
import Hueloom

Popup {
    id: sheet

    property Item backdrop
    required property FilterSession filters
    required property ScreenSettings settings

    readonly property real maxHeightShare: 0.75
    readonly property real cornerRadius: 16

    objectName: "imageFiltersModal"
    modal: true
    padding: 0
    x: 0
    width: parent ? parent.width : 0
    height: Math.min(column.implicitHeight + 24, (parent ? parent.height : 0) * maxHeightShare)
    y: parent ? parent.height - height : 0

    Overlay.modal: Rectangle {
        color: "transparent"
    }

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.parent ? sheet.parent.height : 0; duration: 250; easing.type: Easing.OutCubic }
    }

    background: GlassPanel {
        // Rounded at the top only: the lower corners lie below the window's edge.
        height: sheet.height + sheet.cornerRadius
        radius: sheet.cornerRadius
        backdrop: sheet.backdrop
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 16
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            x: 16
            y: 8
            width: scroller.width - 32

            FiltersHeader {
                width: parent.width
                onCloseRequested: sheet.close()
            }
            ImageFilterControls {
                width: parent.width
                filters: sheet.filters
                settings: sheet.settings
            }
        }
    }
}
