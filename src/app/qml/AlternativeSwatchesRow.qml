// One swatch per match, in list order, centred and scrollable sideways. The
// swatch where the best match sits (the middle) keeps an accent border; the
// shown one is larger with a shadow. Tapping another swatch shows its match.
pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Hueloom

ListView {
    id: strip

    // The recipes (RecipeListModel); only the "color" role is used.
    property RecipeListModel matches: null
    property int selectedIndex: 0

    signal matchIndexChanged(int index)

    readonly property real largestSide: 36
    readonly property real cellMargin: 2

    implicitHeight: largestSide + 2 * cellMargin + 4
    orientation: ListView.Horizontal
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    model: matches
    // Centred while the swatches fit, scrolled from their start otherwise.
    // Delayed: the content width itself follows the margin while the model is
    // reset, and an immediate binding would go round that loop.
    Binding on leftMargin {
        value: Math.max(0, (strip.width - strip.contentWidth) / 2)
        delayed: true
    }
    interactive: contentWidth > width

    delegate: Item {
        id: cell
        required property int index
        required property color color
        readonly property var look: RecipePresentation.swatchLook(index, strip.selectedIndex, strip.count) // qmllint disable unqualified

        objectName: "swatch" + index
        width: swatch.width + 2 * strip.cellMargin // qmllint disable unqualified
        height: strip.height // qmllint disable unqualified

        Rectangle {
            id: swatch
            anchors.centerIn: parent
            width: cell.look.side
            height: cell.look.side
            radius: 4
            color: cell.color
            border.width: cell.look.borderWidth
            border.color: {
                const base = cell.look.primaryBorder ? AppTheme.primary : AppTheme.onSurface
                return Qt.rgba(base.r, base.g, base.b, cell.look.borderOpacity)
            }
            layer.enabled: cell.look.shadow
            layer.effect: DropShadow {
                color: Qt.rgba(0, 0, 0, 0.26)
                verticalOffset: 1
                radius: 3
                samples: 7
                transparentBorder: true
            }

            Behavior on width { NumberAnimation { duration: 200 } }
            Behavior on height { NumberAnimation { duration: 200 } }
            Behavior on border.width { NumberAnimation { duration: 200 } }
        }

        TapHandler {
            onTapped: {
                if (cell.index === strip.selectedIndex) return // qmllint disable unqualified
                Haptics.selectionClick()
                strip.matchIndexChanged(cell.index)
            }
        }
    }
}
