// The main working screen: the reference picture with its gestures, the pick
// marker and loupe, the recipes (a bottom sheet in a portrait window, a side
// panel in a landscape one), the toolbar and the generation overlay. Every
// value comes from ColorPickerViewModel; this file lays out and forwards input.
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Hueloom

Item {
    id: screen
    objectName: "colorPickerScreen"

    property AppServices services
    readonly property ColorPickerViewModel viewModel: vm

    // A press that moves further than this is a pan, not a tap.
    readonly property real dragThreshold: 6
    readonly property int longPressMs: 500
    // One wheel notch (120 units) zooms by this factor.
    readonly property real wheelZoomStep: 1.15

    ColorPickerViewModel {
        id: vm
        services: screen.services
        onNoticeRequested: (text, durationMs) => notice.show(text, durationMs)
        onUpdateNoticeRequested: (title, message) => {
            updateDialog.title = title
            updateDialog.message = message
            updateDialog.open()
        }
    }

    Component.onCompleted: {
        vm.setLayoutSize(width, height, 0)
        if (Window.window)
            vm.observePointerDowns(Window.window)
        vm.initState()
    }
    onWidthChanged: vm.setLayoutSize(width, height, 0)
    onHeightChanged: vm.setLayoutSize(width, height, 0)

    Rectangle {
        anchors.fill: parent
        color: AppTheme.screenBackground
    }

    ImageDropZone {
        id: dropZone
        anchors.fill: parent
        onImageDropped: file => vm._loadDroppedImage(file)

        Item {
            id: stack
            anchors.fill: parent

            // 1. The drafting grid behind the picture.
            DraftingGrid {
                anchors.fill: parent
                visible: vm.hasImage
            }

            // 2. The picture, or the invitation to open one.
            EmptyState {
                anchors.fill: parent
                visible: !vm.hasImage
                enabled: !vm.hasImage && !vm.isLoadingImage
                onTapped: vm._pickAndLoadImage(screen)
            }

            Item {
                id: imageArea
                objectName: "imageArea"
                anchors.fill: parent
                visible: vm.hasImage
                clip: true
                onWidthChanged: vm.setViewerSize(width, height)
                onHeightChanged: vm.setViewerSize(width, height)
                Component.onCompleted: vm.setViewerSize(width, height)

                Item {
                    id: scene
                    width: imageArea.width
                    height: imageArea.height
                    transform: [
                        Scale { xScale: vm.zoom; yScale: vm.zoom },
                        Translate { x: vm.panX; y: vm.panY }
                    ]

                    ImageView {
                        id: imageView
                        objectName: "imageView"
                        anchors.fill: parent
                        image: vm.displayImage // qmllint disable
                        onImageRectChanged: rect => vm.setImageRect(rect)
                    }
                }

                MouseArea {
                    id: gestures
                    anchors.fill: parent
                    enabled: vm.hasImage
                    acceptedButtons: Qt.LeftButton
                    pressAndHoldInterval: screen.longPressMs

                    property point pressPoint
                    property point lastPoint
                    property bool panning: false
                    property bool longPressing: false

                    onPressed: mouse => {
                        pressPoint = Qt.point(mouse.x, mouse.y)
                        lastPoint = pressPoint
                        panning = false
                        longPressing = false
                    }
                    onPressAndHold: mouse => {
                        if (panning)
                            return
                        longPressing = true
                        vm._onLongPressStart(Qt.point(mouse.x, mouse.y))
                    }
                    onPositionChanged: mouse => {
                        const here = Qt.point(mouse.x, mouse.y)
                        if (longPressing) {
                            vm._onLongPressMoveUpdate(here)
                            return
                        }
                        if (!panning && Math.hypot(here.x - pressPoint.x, here.y - pressPoint.y) > screen.dragThreshold) {
                            panning = true
                            vm._onInteractionStart()
                        }
                        if (panning) {
                            vm.panBy(here.x - lastPoint.x, here.y - lastPoint.y)
                            lastPoint = here
                        }
                    }
                    onReleased: mouse => {
                        const here = Qt.point(mouse.x, mouse.y)
                        if (longPressing)
                            vm._onLongPressEnd(here)
                        else if (panning)
                            vm._onInteractionEnd()
                        else
                            vm._onTapUp(here)
                        panning = false
                        longPressing = false
                    }
                    onCanceled: {
                        if (panning)
                            vm._onInteractionEnd()
                        panning = false
                        longPressing = false
                    }
                    onWheel: wheel => {
                        vm._onInteractionStart()
                        vm.zoomAt(Math.pow(screen.wheelZoomStep, wheel.angleDelta.y / 120), Qt.point(wheel.x, wheel.y))
                        vm._onInteractionEnd()
                    }
                }

                PinchHandler {
                    target: null
                    property real lastScale: 1
                    onActiveChanged: {
                        lastScale = 1
                        if (active)
                            vm._onInteractionStart()
                        else
                            vm._onInteractionEnd()
                    }
                    onActiveScaleChanged: {
                        vm.zoomAt(activeScale / lastScale, centroid.position)
                        lastScale = activeScale
                    }
                }

                // While a pixel filter is computed.
                Rectangle {
                    anchors.centerIn: parent
                    visible: vm.isProcessingFilter
                    width: spinner.width + 32
                    height: spinner.height + 32
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.54)
                    BusyIndicator {
                        id: spinner
                        anchors.centerIn: parent
                        running: parent.visible
                        Material.accent: "white"
                    }
                }
            }

            // 3. The paints of a palette just made from the picture, for a moment.
            AnalysisOverlay {
                objectName: "analysisOverlay"
                anchors.fill: parent
                visible: vm.analysisOverlayShown
                paints: vm.analysisOverlayPaints
                targetOpacity: vm.analysisOverlayOpacity
            }

            // 4. The pick marker, following pans and zooms.
            PickMarker {
                position: vm.pickedLocalPosition
                markerVisible: vm.hasPickedPosition && !vm.isLongPressing
                markerOpacity: vm.markerOpacity
            }

            // 5. The loupe during a long press.
            MagnifierLoupe {
                visible: vm.shouldShowMagnifier
                position: vm.magnifierPosition
                samplingRadius: vm.samplingRadius
                sourceItem: imageArea
            }

            // 6. The portrait recipe sheet. (Sheets and panels size and place
            // themselves in their parent, so they are not put in Loaders.)
            Item {
                anchors.fill: parent
                visible: vm.recipeSheetShown

                RecipePanel {
                    objectName: "recipeSheet"
                    sheetController: vm.sheetController
                    backdrop: imageArea
                    paletteName: vm.paletteName
                    targetColor: vm.hasPickedColor ? vm.pickedColor : null
                    matches: vm.matches
                    selectedIndex: vm.selectedMatchIndex
                    qualityDisplayMode: vm.qualityDisplayMode
                    isCalculating: vm.isCalculating
                    errorMessage: vm.errorMessage
                    onMatchIndexChanged: index => vm._onMatchIndexChanged(index)
                }
            }

            // 7. The landscape side panels, the open one drawn above the others.
            // They stay built while closed, so they slide and keep their own state.
            Item {
                id: sidePanels
                anchors.fill: parent
                readonly property var order: {
                    // Read so that the order follows the panels and the layout.
                    vm.recipePanelOpen; vm.settingsPanelOpen; vm.filtersPanelOpen; vm.portrait
                    vm.recipeSidePanelAvailable; vm.hasImage
                    return vm._buildOrderedSidePanels()
                }

                SideRecipePanel {
                    objectName: "recipeSidePanel"
                    visible: vm.recipeSidePanelAvailable
                    z: sidePanels.order.indexOf("recipe")
                    isVisible: vm.recipePanelOpen
                    topOffset: vm.sidePanelTop
                    backdrop: imageArea
                    paletteName: vm.paletteName
                    targetColor: vm.hasPickedColor ? vm.pickedColor : null
                    matches: vm.matches
                    selectedIndex: vm.selectedMatchIndex
                    qualityDisplayMode: vm.qualityDisplayMode
                    isCalculating: vm.isCalculating
                    errorMessage: vm.errorMessage
                    onMatchIndexChanged: index => vm._onMatchIndexChanged(index)
                    onCloseRequested: vm.closeRecipePanel()
                }
            }

            // 8. The toolbar, faded after a while without input but still operable.
            Item {
                id: toolbar
                objectName: "toolbar"
                visible: vm.hasImage
                anchors {
                    left: parent.left
                    right: parent.right
                    top: parent.top
                    leftMargin: 8
                    rightMargin: 8
                    topMargin: 15
                }
                height: Math.max(leftColumn.height, rightColumn.height)
                opacity: vm.controlsVisible ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 300 }
                }

                Column {
                    id: leftColumn
                    anchors.left: parent.left
                    anchors.top: parent.top
                    spacing: 8

                    ToolbarButton {
                        objectName: "recipePanelButton"
                        visible: vm.recipeSidePanelAvailable
                        iconName: "book"
                        iconSize: 28
                        tooltip: "Recipe panel"
                        onClicked: vm._toggleRecipePanel()
                    }
                }

                Column {
                    id: rightColumn
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 8

                    ToolbarButton {
                        objectName: "loadImageButton"
                        iconName: "add_photo"
                        iconSize: 35
                        tooltip: "Load new image"
                        enabled: !vm.isLoadingImage
                        onClicked: vm._pickAndLoadImage(screen)
                    }
                }
            }
        }
    }

    GenerationOverlay {
        anchors.fill: parent
        shown: vm.generationOverlayVisible
        failed: vm.generationFailed
        errorMessage: vm.generationErrorMessage
        onCloseRequested: vm.hideGenerationOverlay()
        onRetryRequested: vm.retryGeneration()
    }

    // Short notices at the bottom of the window.
    Rectangle {
        id: notice
        objectName: "notice"
        property string text
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(noticeText.implicitWidth + 32, parent.width - 48)
        height: noticeText.implicitHeight + 24
        radius: 8
        color: "#323232"
        opacity: noticeTimer.running ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 200 }
        }

        function show(message, durationMs) {
            text = message
            noticeTimer.interval = durationMs
            noticeTimer.restart()
        }

        Text {
            id: noticeText
            anchors.centerIn: parent
            width: parent.width - 32
            text: notice.text
            color: "white"
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Timer {
            id: noticeTimer
        }
    }

    UpdateDialog {
        id: updateDialog
        anchors.centerIn: parent
        onAccepted: vm.openUpdateDownload()
    }
}
