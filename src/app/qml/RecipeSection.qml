// What the recipe containers show for a pick, first rule that applies:
// no pick yet, an error, a calculation running, no result yet, a palette
// without mixtures, or the recipe card; then, under it, the AI recipe when
// one is held for the pick.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: section

    property string paletteName
    // The picked colour; null before the first pick.
    property var targetColor: null
    // The recipes (RecipeListModel); null while none was computed for the pick.
    property RecipeListModel matches: null
    property int selectedIndex: 0
    property string qualityDisplayMode: "stars"
    property bool isCalculating: false
    // "" when the last calculation did not fail.
    property string errorMessage
    // The fine-tuned recipe of the pick (FineTunedRecipe), shown above the
    // recipe card once the card shows; null leaves it out.
    property FineTunedRecipe tuned: null
    // The pick's gamut wheel (GamutWheelSession); the card offers to open it
    // while it is available. Null leaves the control out.
    property GamutWheelSession gamutWheel: null
    // The AI advice (AiRecipeSession); its card shows while it holds a recipe and a colour is picked.
    property AiRecipeSession aiRecipe: null
    // A saved note is about the picked colour.
    property bool hasNotesForColor: false

    signal matchIndexChanged(int index)
    signal paletteChipClicked()
    signal showNotesRequested()

    readonly property bool hasTarget: targetColor !== null && targetColor !== undefined
    // "noTarget", "error", "calculating", "waiting", "empty" or "card".
    readonly property string display: {
        if (!hasTarget) return "noTarget"
        if (errorMessage.length > 0) return "error"
        if (isCalculating) return "calculating"
        if (matches === null || matches === undefined) return "waiting"
        if (matches.count === 0) return "empty"
        return "card"
    }

    readonly property real cardTop: fineTuned.visible ? fineTuned.implicitHeight + 8 : 0
    readonly property bool showsAiRecipe: hasTarget && aiRecipe !== null && aiRecipe.hasRecipe
    readonly property bool showsCardTools: notesButton.visible || gamutWheelButton.visible
    readonly property real mainHeight: display === "card" ? cardTop + card.implicitHeight + (showsCardTools ? notesButton.height + 4 : 0)
                                     : display === "calculating" ? calculating.implicitHeight
                                     : display === "empty" ? emptyState.implicitHeight + 24
                                     : message.implicitHeight
    readonly property real aiGap: 16

    implicitHeight: mainHeight + (showsAiRecipe ? aiGap + aiCard.implicitHeight : 0)

    // No pick yet, an error, or no result yet.
    Text {
        id: message
        objectName: "sectionMessage"
        visible: section.display === "noTarget" || section.display === "error" || section.display === "waiting"
        width: section.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        topPadding: 12
        bottomPadding: 12
        font.pixelSize: 14
        text: section.display === "error" ? qsTr("Error: %1").arg(section.errorMessage)
              : section.display === "waiting" ? qsTr("Waiting for recipe...") : qsTr("Tap image to pick color")
        color: section.display === "error" ? "#EF5350" : AppTheme.onSurface
        opacity: section.display === "error" ? 1 : 0.5
    }

    Item {
        id: calculating
        visible: section.display === "calculating"
        width: section.width
        implicitHeight: 48
        Row {
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                running: calculating.visible
            }
            Text {
                objectName: "calculatingMessage"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Finding recipe...")
                color: AppTheme.onSurface
                font.pixelSize: 14
            }
        }
    }

    EmptyPaletteState {
        id: emptyState
        objectName: "emptyPaletteState"
        visible: section.display === "empty"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
    }

    FineTunedCard {
        id: fineTuned
        objectName: "fineTunedCard"
        width: section.width
        height: implicitHeight
        tuned: section.display === "card" ? section.tuned : null
    }

    // Built only once there are matches, so an empty card never shows.
    MixerRecipeCard {
        id: card
        objectName: "recipeCard"
        visible: section.display === "card"
        y: section.cardTop
        width: section.width
        matches: section.display === "card" ? section.matches : null
        selectedIndex: section.selectedIndex
        targetColor: section.hasTarget ? section.targetColor : "transparent"
        paletteName: section.paletteName
        qualityDisplayMode: section.qualityDisplayMode
        onMatchIndexChanged: index => section.matchIndexChanged(index)
        onPaletteChipClicked: section.paletteChipClicked()
    }

    AiPaletteRecipeCard {
        id: aiCard
        objectName: "aiRecipeCard"
        visible: section.showsAiRecipe
        y: section.mainHeight + section.aiGap
        width: section.width
        suggestions: section.aiRecipe ? section.aiRecipe.suggestions : null
        note: section.aiRecipe ? section.aiRecipe.note : ""
    }

    // The gamut wheel of the pick, under the card on the left.
    ToolButton {
        id: gamutWheelButton
        objectName: "gamutWheelButton"
        visible: section.display === "card" && section.gamutWheel !== null && section.gamutWheel.available
        anchors.left: parent.left
        y: section.cardTop + card.implicitHeight + 4
        height: 40
        text: qsTr("Gamut Wheel")
        Accessible.name: qsTr("Gamut Wheel")
        onClicked: section.gamutWheel.openWheel()
        contentItem: Text {
            text: gamutWheelButton.text
            color: AppTheme.primary
            font.pixelSize: 14
            font.weight: Font.Medium
            verticalAlignment: Text.AlignVCenter
        }
    }

    // The notes of the picked colour, under the card.
    ToolButton {
        id: notesButton
        objectName: "savedNotesButton"
        visible: section.hasNotesForColor && section.display === "card"
        anchors.horizontalCenter: parent.horizontalCenter
        y: section.cardTop + card.implicitHeight + 4
        width: 40
        height: 40
        ToolTip.visible: hovered
        ToolTip.timeout: 2000  // a sheet opened by the click may cover the button while the pointer stays
        ToolTip.text: qsTr("Saved notes")
        Accessible.name: qsTr("Saved notes")
        onClicked: section.showNotesRequested()
        contentItem: Item {
            LineIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                icon: "sticky_note"
                color: AppTheme.primary
            }
        }
    }
}
