// What the recipe containers show for a pick, first rule that applies:
// no pick yet, an error, a calculation running, no result yet, a palette
// without mixtures, or the recipe card.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: section

    property string paletteName
    // The picked colour; null before the first pick.
    property var targetColor: null
    // The cards' model (see recipe_presentation.h); null while none was computed.
    property var matches: null
    property int selectedIndex: 0
    property string qualityDisplayMode: "stars"
    property bool isCalculating: false
    // "" when the last calculation did not fail.
    property string errorMessage

    signal matchIndexChanged(int index)

    readonly property bool hasTarget: targetColor !== null && targetColor !== undefined
    // "noTarget", "error", "calculating", "waiting", "empty" or "card".
    readonly property string display: {
        if (!hasTarget) return "noTarget"
        if (errorMessage.length > 0) return "error"
        if (isCalculating) return "calculating"
        if (matches === null || matches === undefined) return "waiting"
        if (matches.length === 0) return "empty"
        return "card"
    }

    implicitHeight: shown.implicitHeight

    Loader {
        id: shown
        width: section.width
        sourceComponent: {
            switch (section.display) {
            case "noTarget": return noTarget
            case "error": return error
            case "calculating": return calculating
            case "waiting": return waiting
            case "empty": return empty
            default: return recipeCard
            }
        }
    }

    component Message: Text {
        width: section.width // qmllint disable unqualified
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        topPadding: 12
        bottomPadding: 12
        color: AppTheme.onSurface
        font.pixelSize: 14
    }

    Component {
        id: noTarget
        Message {
            objectName: "sectionMessage"
            text: "Tap image to pick color"
            opacity: 0.5
        }
    }
    Component {
        id: error
        Message {
            objectName: "sectionMessage"
            text: "Error: " + section.errorMessage // qmllint disable unqualified
            color: "#EF5350"
        }
    }
    Component {
        id: calculating
        Item {
            implicitHeight: 48
            Row {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    running: true
                }
                Text {
                    objectName: "sectionMessage"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Finding recipe..."
                    color: AppTheme.onSurface
                    font.pixelSize: 14
                }
            }
        }
    }
    Component {
        id: waiting
        Message {
            objectName: "sectionMessage"
            text: "Waiting for recipe..."
            opacity: 0.5
        }
    }
    Component {
        id: empty
        Item {
            implicitHeight: state.implicitHeight + 24
            EmptyPaletteState {
                id: state
                anchors.centerIn: parent
            }
        }
    }
    Component {
        id: recipeCard
        MixerRecipeCard {
            objectName: "recipeCard"
            width: section.width // qmllint disable unqualified
            matches: section.matches // qmllint disable unqualified
            selectedIndex: section.selectedIndex // qmllint disable unqualified
            targetColor: section.targetColor // qmllint disable unqualified
            paletteName: section.paletteName // qmllint disable unqualified
            qualityDisplayMode: section.qualityDisplayMode // qmllint disable unqualified
            onMatchIndexChanged: index => section.matchIndexChanged(index)
        }
    }
}
