// The portrait recipe sheet: rises from the bottom of its parent to
// `sheetController.size` of the parent's height, on a frosted panel. Dragged
// by its content, settled on 0.1, 0.4 or 1.0, flung closed, or toggled by a
// tap on its handle; arriving at a snap size gives a selection tick.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Item {
    id: sheet

    required property SheetController sheetController
    // What lies behind the sheet, for the frosted panel.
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

    readonly property real availableHeight: parent ? parent.height : 0
    readonly property int handleAnimationMs: 300
    readonly property int flingAnimationMs: 300
    readonly property int settleAnimationMs: 250
    property real dragStartSize: 0

    anchors.left: parent ? parent.left : undefined
    anchors.right: parent ? parent.right : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    height: availableHeight * sheetController.size

    function onHandleTap() {
        sheetController.animateTo(RecipePresentation.handleTapTarget(sheetController.size),
                                  handleAnimationMs, SheetController.Linear)
    }

    function beginDrag() {
        sheetController.stopAnimation()
        dragStartSize = sheetController.size
    }

    function dragBy(dy) {
        if (availableHeight > 0) sheetController.size = dragStartSize - dy / availableHeight
    }

    // End of a vertical drag; velocity downwards in px/s.
    function endDrag(velocity) {
        const size = sheetController.size
        const closeTo = RecipePresentation.flingCloseTarget(size, velocity)
        if (closeTo >= 0) {
            sheetController.animateTo(closeTo, flingAnimationMs, SheetController.EaseOut)
            Haptics.selectionClick()
            return
        }
        sheetController.animateTo(RecipePresentation.snapSettleTarget(size, velocity),
                                  settleAnimationMs, SheetController.EaseOut)
    }

    SheetSnapTicker {
        id: ticker
        onTick: Haptics.selectionClick()
    }
    Connections {
        target: sheet.sheetController
        function onSizeChanged(size) { ticker.sizeChanged(size) }
    }

    component VerticalDrag: DragHandler {
        target: null
        xAxis.enabled: false
        property real lastVelocity: 0
        onActiveChanged: {
            if (active) {
                lastVelocity = 0
                sheet.beginDrag() // qmllint disable unqualified
            } else {
                sheet.endDrag(lastVelocity)
            }
        }
        onTranslationChanged: if (active) sheet.dragBy(translation.y) // qmllint disable unqualified
        onCentroidChanged: if (active) lastVelocity = centroid.velocity.y
    }

    GlassPanel {
        anchors.fill: parent
        radius: 12
        backdrop: sheet.backdrop

        HoverHandler {
            cursorShape: Qt.OpenHandCursor
        }

        Flickable {
            id: scroller
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            // At full height a long recipe scrolls; below it every drag moves the sheet.
            interactive: sheet.sheetController.size >= sheet.sheetController.maxSize && contentHeight > height

            Column {
                id: column
                width: scroller.width

                Item {
                    id: handle
                    objectName: "dragHandle"
                    width: parent.width
                    height: 24
                    Rectangle {
                        anchors.centerIn: parent
                        width: 32
                        height: 4
                        radius: 2
                        color: Qt.rgba(AppTheme.onSurfaceVariant.r, AppTheme.onSurfaceVariant.g,
                                       AppTheme.onSurfaceVariant.b, 0.4)
                    }
                    TapHandler {
                        onTapped: sheet.onHandleTap()
                    }
                    // The handle always drags the sheet, even while the content scrolls.
                    VerticalDrag {}
                }

                RecipeSection {
                    id: section
                    objectName: "recipeSection"
                    x: 16
                    width: parent.width - 32
                    paletteName: sheet.paletteName
                    targetColor: sheet.targetColor
                    matches: sheet.matches
                    selectedIndex: sheet.selectedIndex
                    qualityDisplayMode: sheet.qualityDisplayMode
                    isCalculating: sheet.isCalculating
                    errorMessage: sheet.errorMessage
                    tuned: sheet.tuned
                    gamutWheel: sheet.gamutWheel
                    aiRecipe: sheet.aiRecipe
                    onMatchIndexChanged: index => sheet.matchIndexChanged(index)
                    onPaletteChipClicked: sheet.paletteChipClicked()
                    hasNotesForColor: sheet.hasNotesForColor
                    onShowNotesRequested: sheet.showNotesRequested()
                }

                Item {
                    width: parent.width
                    height: sheet.bottomInset + 16
                }
            }
        }

        VerticalDrag {
            enabled: !scroller.interactive
        }
    }
}
