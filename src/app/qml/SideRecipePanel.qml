// The landscape recipe panel: 360 px wide against the left edge, from
// `topOffset` to the bottom, sliding out of view to the left when hidden.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: side

    property bool isVisible: false
    property real topOffset: 0
    property Item backdrop
    property real bottomInset: 0

    // The recipe section's inputs, passed through.
    property string paletteName
    property var targetColor: null
    property RecipeListModel matches: null
    property int selectedIndex: 0
    property string qualityDisplayMode: "stars"
    property bool isCalculating: false
    property string errorMessage
    // The pick's fine-tuned recipe (FineTunedRecipe), or null.
    property FineTunedRecipe tuned: null
    // The pick's gamut wheel (GamutWheelSession), or null.
    property GamutWheelSession gamutWheel: null
    property AiRecipeSession aiRecipe: null
    property bool hasNotesForColor: false

    signal matchIndexChanged(int index)
    signal paletteChipClicked()
    signal showNotesRequested()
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
        id: panel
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
            anchors.leftMargin: 48
            anchors.topMargin: 8
            contentWidth: width
            contentHeight: column.implicitHeight + side.bottomInset + 16
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            // The AI advice arrives under the recipes: the panel scrolls it into
            // view, following the content as it settles, until the painter
            // scrolls or a new pick takes the advice away.
            property bool revealPending: false
            function revealEnd() {
                revealAnimation.to = Math.max(0, contentHeight - height)
                revealAnimation.restart()
            }
            onContentHeightChanged: if (revealPending) revealEnd()
            onMovementStarted: revealPending = false
            NumberAnimation {
                id: revealAnimation
                target: scroller
                property: "contentY"
                duration: 400
                easing.type: Easing.OutCubic
            }
            Connections {
                target: side.aiRecipe
                function onRecipeChanged() {
                    scroller.revealPending = side.aiRecipe.hasRecipe
                    if (scroller.revealPending) scroller.revealEnd()
                }
            }

            Column {
                id: column
                width: scroller.width - 16
                spacing: 8

                Item {
                    width: parent.width
                    height: 48
                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Color Recipe")
                        color: AppTheme.onSurface
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    ToolButton {
                        objectName: "closeButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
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

                RecipeSection {
                    objectName: "recipeSection"
                    width: parent.width
                    paletteName: side.paletteName
                    targetColor: side.targetColor
                    matches: side.matches
                    selectedIndex: side.selectedIndex
                    qualityDisplayMode: side.qualityDisplayMode
                    isCalculating: side.isCalculating
                    errorMessage: side.errorMessage
                    tuned: side.tuned
                    gamutWheel: side.gamutWheel
                    aiRecipe: side.aiRecipe
                    onMatchIndexChanged: index => side.matchIndexChanged(index)
                    onPaletteChipClicked: side.paletteChipClicked()
                    hasNotesForColor: side.hasNotesForColor
                    onShowNotesRequested: side.showNotesRequested()
                }
            }
        }
    }
}
