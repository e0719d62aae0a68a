// "How to Use Hueloom": a sheet on the surface colour with rounded top
// corners, opening at 85 % of the height and dragged by its handle between
// 50 % and 95 %, listing one tip per feature, each an icon in the primary
// colour beside a title and a text. A tap above it closes it.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Item {
    id: root

    property bool open: false
    signal closeRequested()

    readonly property real initialSize: 0.85
    readonly property real minSize: 0.5
    readonly property real maxSize: 0.95
    property real size: initialSize

    anchors.fill: parent
    visible: open
    onOpenChanged: if (open) size = initialSize

    readonly property var tips: [
        { icon: "image", title: qsTr("Load an Image"),
          text: qsTr("Tap the image icon in the header to load a photo from your gallery or camera. This is the image you'll pick colors from.") },
        { icon: "touch", title: qsTr("Pick a Color"),
          text: qsTr("Tap anywhere on the image to select a target color. The app will instantly find the closest paint mixing recipe from your palette.") },
        { icon: "palette", title: qsTr("Choose a Palette"),
          text: qsTr("Tap the palette icon in the header to switch between preset palettes or create your own custom palette with up to 15 paints.") },
        { icon: "swipe", title: qsTr("Browse Alternatives"),
          text: qsTr("Tap the colored swatches below the recipe to see alternative matches. Different mixes may get you closer to your target.") },
        { icon: "sparkle", title: qsTr("Ask Hueloom"),
          text: qsTr("Tap the Ask Hueloom button for an AI-powered recipe suggestion. The AI considers pigment properties and tinting strength for more nuanced advice.") },
        { icon: "school", title: qsTr("Mentor Chat"),
          text: qsTr("Use the mentor icon to ask questions about your mix, palette, or color theory. The mentor gives practical, actionable painting advice.") },
        { icon: "bookmark", title: qsTr("Save Notes"),
          text: qsTr("Tap the bookmark icon on any recipe to save a note. Notes are tied to the specific color and can be reviewed later in the mentor panel.") },
        { icon: "review", title: qsTr("Painting Critique"),
          text: qsTr("Get AI-powered visual feedback on your painting. Open the mentor panel and tap the + button in the Critique tab to receive analysis of composition, color harmony, and values.") },
        { icon: "science", title: qsTr("Paint Mixing"),
          text: qsTr("Hueloom uses a neural network trained on real paint swatches to predict how your colors will mix on the palette. This gives more realistic results than mathematical models.") },
        { icon: "face", title: qsTr("Flesh Focus"),
          text: qsTr("Enable Flesh Focus in settings when painting portraits. It optimizes the matching algorithm for skin tones.") },
        { icon: "tune", title: qsTr("Filters Panel"),
          text: qsTr("Use the Filters panel to analyze your reference image. Blur simplifies values, Grayscale removes color distraction, Notan shows light/dark patterns, Quantization reduces to key colors, and Cutout creates flat color regions.") }
    ]

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.32)
        MouseArea {
            objectName: "tipsScrim"
            anchors.fill: parent
            onClicked: root.closeRequested()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        objectName: "tipsSheet"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: -radius
        height: root.height * root.size + radius
        radius: 16
        color: AppTheme.surface

        // Keeps presses and wheel turns on the sheet from reaching the scrim.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        Item {
            id: handle
            objectName: "tipsHandle"
            width: parent.width
            height: 28
            Rectangle {
                anchors.centerIn: parent
                width: 32
                height: 4
                radius: 2
                color: Qt.rgba(AppTheme.onSurfaceVariant.r, AppTheme.onSurfaceVariant.g,
                               AppTheme.onSurfaceVariant.b, 0.4)
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                property real startSize: root.size
                onActiveChanged: if (active) startSize = root.size
                onTranslationChanged: {
                    if (active && root.height > 0)
                        root.size = Math.max(root.minSize, Math.min(root.maxSize,
                                                                    startSize - translation.y / root.height))
                }
            }
        }

        Flickable {
            id: list
            objectName: "tipsList"
            anchors.top: handle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.bottomMargin: parent.radius
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            clip: true
            contentWidth: width
            contentHeight: tipColumn.implicitHeight + 24
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: tipColumn
                width: list.width
                spacing: 20
                Text {
                    width: parent.width
                    text: qsTr("How to Use Hueloom")
                    color: AppTheme.onSurface
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: root.tips
                    delegate: Row {
                        id: tip
                        required property var modelData
                        width: tipColumn.width
                        spacing: 16
                        SettingsIcon {
                            width: 28
                            height: 28
                            icon: tip.modelData.icon
                            color: AppTheme.primary
                        }
                        Column {
                            width: tip.width - 44
                            spacing: 4
                            Text {
                                width: parent.width
                                text: tip.modelData.title
                                color: AppTheme.onSurface
                                font.pixelSize: 16
                                font.weight: Font.DemiBold
                            }
                            Text {
                                width: parent.width
                                text: tip.modelData.text
                                color: AppTheme.onSurfaceVariant
                                font.pixelSize: 14
                                wrapMode: Text.Wrap
                            }
                        }
                    }
                }
            }
        }
    }
}
