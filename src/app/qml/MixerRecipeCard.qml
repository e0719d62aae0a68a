// The recipe card: the match at `selectedIndex`, cross-faded when the index
// changes, and swiped sideways to the next or previous match. The card never
// changes the selection itself; it asks through matchIndexChanged.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Item {
    id: card

    // The recipes (RecipeListModel); each row is one match's card.
    property RecipeListModel matches: null
    property int selectedIndex: 0
    property color targetColor
    property string paletteName
    property string qualityDisplayMode: "stars"

    signal matchIndexChanged(int index)
    signal paletteChipClicked()

    readonly property int count: matches ? matches.count : 0
    readonly property int crossFadeMs: 300
    // The content now shown (the newest one while a cross-fade runs).
    property Item currentContent: null
    property int shownIndex: -1

    implicitHeight: currentContent ? currentContent.implicitHeight : 0

    // On the end of a horizontal drag, with its velocity in px/s.
    function handleSwipe(velocity) {
        const next = RecipePresentation.swipeTarget(selectedIndex, count, velocity)
        if (next < 0) return
        matchIndexChanged(next)
        Haptics.selectionClick()
    }

    // Reads `matches` itself: a change handler may run before bindings on it.
    function rebuild() {
        const n = matches ? matches.count : 0
        if (n === 0) {
            if (currentContent) currentContent.destroy()
            currentContent = null
            shownIndex = -1
            return
        }
        const index = Math.max(0, Math.min(selectedIndex, n - 1))
        if (currentContent && index === shownIndex) {
            currentContent.match = matches.get(index)
            currentContent.matches = matches
            return
        }
        const old = currentContent
        const fresh = contentComponent.createObject(card, {match: matches.get(index), opacity: old ? 0 : 1})
        currentContent = fresh
        shownIndex = index
        if (old) {
            fadeOut.createObject(card, {target: old}).start()
            fadeIn.createObject(card, {target: fresh}).start()
        }
    }

    onMatchesChanged: rebuild()
    // The same model holds the next pick's recipes.
    Connections {
        target: card.matches
        function onModelReset() { card.rebuild() }
    }
    onSelectedIndexChanged: rebuild()
    Component.onCompleted: rebuild()

    Component {
        id: contentComponent
        MixerRecipeCardContent {
            width: card.width // qmllint disable unqualified
            matches: card.matches // qmllint disable unqualified
            selectedIndex: card.selectedIndex // qmllint disable unqualified
            targetColor: card.targetColor // qmllint disable unqualified
            paletteName: card.paletteName // qmllint disable unqualified
            qualityDisplayMode: card.qualityDisplayMode // qmllint disable unqualified
            onMatchIndexChanged: index => card.matchIndexChanged(index)
            onPaletteChipClicked: card.paletteChipClicked()
        }
    }
    // The new content eases out, the old one eases in, both over 300 ms.
    Component {
        id: fadeIn
        NumberAnimation {
            property: "opacity"; to: 1; duration: card.crossFadeMs; easing.type: Easing.OutCubic // qmllint disable unqualified
            onFinished: destroy()
        }
    }
    Component {
        id: fadeOut
        NumberAnimation {
            property: "opacity"; to: 0; duration: card.crossFadeMs; easing.type: Easing.InCubic // qmllint disable unqualified
            onFinished: {
                target.destroy()
                destroy()
            }
        }
    }

    DragHandler {
        id: swipe
        target: null
        yAxis.enabled: false
        property real lastVelocity: 0
        onCentroidChanged: if (active) lastVelocity = centroid.velocity.x
        onActiveChanged: {
            if (active) {
                lastVelocity = 0
                return
            }
            card.handleSwipe(lastVelocity)
        }
    }
}
