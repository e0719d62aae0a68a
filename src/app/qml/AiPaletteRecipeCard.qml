// The AI recipe under the recipe card: a header "Palette Advisor" with a
// sparkle, one row per suggested paint (a plus in a circle, the name, and
// the reason below it when there is one), then the service's note. The card
// glows softly in the primary colour to set it apart from the mixed recipe.
pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Hueloom

Item {
    id: card

    // The suggestions in the order the service gave them (roles name, reason).
    property AiSuggestionListModel suggestions: null
    property string note

    readonly property real cornerRadius: 12
    readonly property real glowSpread: 4
    readonly property color faded: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.7)
    readonly property color dividerColor: Qt.rgba(AppTheme.onSurface.r, AppTheme.onSurface.g, AppTheme.onSurface.b, 0.12)

    implicitHeight: frame.height

    RectangularGlow {
        objectName: "aiCardGlow"
        anchors.fill: frame
        anchors.margins: -card.glowSpread
        glowRadius: 20
        cornerRadius: card.cornerRadius + card.glowSpread + glowRadius
        color: Qt.rgba(AppTheme.primary.r, AppTheme.primary.g, AppTheme.primary.b, 0.3)
    }

    Rectangle {
        id: frame
        width: card.width
        height: body.implicitHeight
        radius: card.cornerRadius
        color: AppTheme.surfaceContainerHighest

        Column {
            id: body
            width: parent.width

            // The header strip, rounded only at the top: a rounded tint taller
            // than the strip, its lower corners clipped away.
            Item {
                width: body.width
                height: 40
                clip: true
                Rectangle {
                    width: parent.width
                    height: parent.height + card.cornerRadius
                    radius: card.cornerRadius
                    color: AppTheme.primaryContainer
                    opacity: 0.3
                }
                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    LineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        icon: "sparkle"
                        color: AppTheme.primary
                    }
                    Text {
                        objectName: "aiCardTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Palette Advisor")
                        color: AppTheme.onSurface
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                    }
                }
            }

            Repeater {
                model: card.suggestions
                delegate: Column {
                    id: suggestion
                    required property int index
                    required property string name
                    required property string reason
                    objectName: "aiSuggestion" + index
                    width: body.width

                    Rectangle {
                        visible: suggestion.index > 0
                        width: parent.width
                        height: 1
                        color: card.dividerColor
                    }
                    Row {
                        x: 12
                        width: parent.width - 24
                        topPadding: 10
                        bottomPadding: 10
                        spacing: 10
                        LineIcon {
                            y: 10
                            width: 20
                            height: 20
                            icon: "add_circle"
                            color: AppTheme.primary
                        }
                        Column {
                            width: parent.width - 30
                            spacing: 2
                            Text {
                                objectName: "aiSuggestionName"
                                width: parent.width
                                text: suggestion.name
                                color: AppTheme.onSurface
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                wrapMode: Text.Wrap
                            }
                            Text {
                                objectName: "aiSuggestionReason"
                                width: parent.width
                                visible: suggestion.reason.length > 0
                                text: suggestion.reason
                                color: card.faded
                                font.pixelSize: 12
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }

            // The note, after a gap and a divider.
            Column {
                width: body.width
                visible: card.note.length > 0
                topPadding: 8
                Rectangle {
                    width: parent.width
                    height: 1
                    color: card.dividerColor
                }
                Text {
                    objectName: "aiCardNote"
                    x: 12
                    width: parent.width - 24
                    topPadding: 10
                    bottomPadding: 12
                    text: card.note
                    color: card.faded
                    font.pixelSize: 12
                    font.italic: true
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
