// The gamut wheel of the pick: a card over a dimmed screen showing what the
// palette can mix at the picked colour's lightness, the palette's paints as
// dots and the picked colour ringed, with a legend and the lightness it is
// cut at. A tap outside, the close button or Escape closes it.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: root

    // The screen's gamut wheel part (GamutWheelSession); null keeps it closed.
    property GamutWheelSession session: null

    readonly property bool open: session !== null && session.isOpen
    readonly property real margin: 24
    readonly property real preferredWidth: 420

    anchors.fill: parent
    visible: open

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.45)
        MouseArea {
            objectName: "gamutWheelScrim"
            anchors.fill: parent
            onClicked: root.session.closeWheel()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: card
        objectName: "gamutWheelSheet"
        anchors.centerIn: parent
        width: Math.min(root.preferredWidth, root.width - 2 * root.margin)
        height: Math.min(column.implicitHeight + 2 * 20, root.height - 2 * root.margin)
        radius: 16
        color: AppTheme.dialogSurface
        clip: true

        // Keeps presses on the card from reaching the scrim.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        Column {
            id: column
            x: 20
            y: 20
            width: card.width - 40
            spacing: 12

            Item {
                width: parent.width
                height: Math.max(title.implicitHeight, closeButton.height)
                Text {
                    id: title
                    anchors.left: parent.left
                    anchors.right: closeButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Gamut Wheel")
                    color: AppTheme.onSurface
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                }
                ToolButton {
                    id: closeButton
                    objectName: "gamutWheelCloseButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    Accessible.name: qsTr("Close")
                    onClicked: root.session.closeWheel()
                    contentItem: Item {
                        LineIcon {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            icon: "close"
                            color: AppTheme.onSurfaceVariant
                        }
                    }
                }
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("What your palette can mix at the lightness of the picked color")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 13
            }

            Item {
                width: parent.width
                // Square, but never taller than the window leaves room for.
                height: Math.max(120, Math.min(width, root.height - 2 * root.margin - 230))

                GamutWheelView {
                    id: wheelView
                    objectName: "gamutWheelView"
                    anchors.fill: parent
                    session: root.session
                }
                ArcSpinner {
                    objectName: "gamutWheelSpinner"
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    strokeWidth: 3
                    color: AppTheme.onSurfaceVariant
                    visible: root.session !== null && root.session.busy
                }
            }

            Text {
                objectName: "gamutWheelLightness"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                visible: root.session !== null && root.session.ready
                text: qsTr("Cut at lightness %1%").arg(root.session ? root.session.lightnessPercent : 0)
                color: AppTheme.onSurface
                font.pixelSize: 13
            }

            // The legend: the three shades of the wheel, in the painter's words.
            Flow {
                id: legend
                width: parent.width
                spacing: 14
                readonly property color grey: wheelView.outOfReachColor
                readonly property color picked: root.session ? root.session.pickedColor : "transparent"
                Repeater {
                    model: [
                        { label: qsTr("Mixable"), detail: qsTr("within ΔE 0.02"), shade: legend.picked },
                        { label: qsTr("Close", "legend: a mixture comes near this colour"), detail: qsTr("within ΔE 0.04"),
                          shade: Qt.tint(legend.grey, Qt.rgba(legend.picked.r, legend.picked.g, legend.picked.b, 0.5)) },
                        { label: qsTr("Out of reach"), detail: qsTr("beyond ΔE 0.04"), shade: legend.grey }
                    ]
                    delegate: Row {
                        id: entry
                        required property var modelData
                        spacing: 6
                        Rectangle {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 14
                            height: 14
                            radius: 3
                            color: entry.modelData.shade
                            border.color: Qt.rgba(1, 1, 1, 0.3)
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.label
                            color: AppTheme.onSurface
                            font.pixelSize: 13
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: entry.modelData.detail
                            color: AppTheme.onSurfaceVariant
                            font.pixelSize: 11
                        }
                    }
                }
            }

            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTr("Dots are your paints; the ring is the picked color.")
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 12
            }
        }
    }
}
