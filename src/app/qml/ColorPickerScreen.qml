// The main working screen: the reference picture with its gestures, the pick
// marker and loupe, the recipes and the settings (bottom sheets in a portrait
// window, side panels in a landscape one), the image filters (a side panel or
// a bottom sheet likewise), the tips, the toolbar with "Ask Hueloom", the
// generation overlay and the sign-in prompt of the AI features.
// Every value comes from the parts of ColorPickerViewModel (viewport, recipes,
// palette, settings, panels, filters, settingsContent); this file lays out and
// forwards input.
//
// Keys: Esc closes the open side panel or collapses the recipe sheet, Ctrl+O
// opens a photo, Ctrl+0 (or a double-click on the picture) fits it to the
// window, + and − zoom around the view's centre.
import QtQuick
import Hueloom

Item {
    id: screen
    objectName: "colorPickerScreen"

    property AppServices services
    readonly property ColorPickerViewModel viewModel: vm
    readonly property ImageViewport viewport: vm.viewport
    readonly property RecipeListModel recipes: vm.recipes
    readonly property PaletteSession palette: vm.palette
    readonly property PanelPresenter panels: vm.panels
    readonly property FilterSession filters: vm.filters
    readonly property PaletteCommands paletteCommands: vm.paletteCommands
    readonly property MentorCommands mentorCommands: vm.mentorCommands
    readonly property MentorSession mentor: vm.mentorCommands.session
    readonly property NotesBook notes: vm.mentorCommands.notes

    // A press that moves further than this is a pan, not a tap.
    readonly property real dragThreshold: 6
    readonly property int longPressMs: 500
    // One wheel notch (120 units) zooms by this factor.
    readonly property real wheelZoomStep: 1.15

    ColorPickerViewModel {
        id: vm
        services: screen.services
        onNoticeRequested: (text, durationMs) => notice.show(text, durationMs, "", null)
        onSignInRequested: signInPrompt.open()
        onUpdateNoticeRequested: (title, message) => {
            updateDialog.title = title
            updateDialog.message = message
            updateDialog.open()
        }
    }

    Component.onCompleted: {
        screen.panels.setLayoutSize(width, height, 0)
        if (Window.window)
            screen.panels.observePointerDowns(Window.window)
        vm.initState()
    }
    onWidthChanged: screen.panels.setLayoutSize(width, height, 0)
    onHeightChanged: screen.panels.setLayoutSize(width, height, 0)

    // One light tick as a gesture reaches a zoom limit.
    Connections {
        target: screen.viewport
        function onLightHapticRequested() { Haptics.lightImpact() }
    }

    Shortcut {
        objectName: "closeShortcut"
        sequence: "Esc"
        enabled: !updateDialog.opened && !paletteBuilder.isOpen && !signInPrompt.opened && !signInDialog.opened
        onActivated: vm.closeTopmost()
    }
    Shortcut {
        sequence: "Ctrl+O"
        enabled: !vm.isLoadingImage && !paletteBuilder.isOpen
        onActivated: vm.openImage(screen)
    }
    Shortcut {
        sequence: "Ctrl+0"
        enabled: screen.viewport.hasImage
        onActivated: vm.fitToWindow()
    }
    Shortcut {
        sequences: ["+", "=", "Ctrl++", "Ctrl+="]
        enabled: screen.viewport.hasImage
        onActivated: vm.zoomIn()
    }
    Shortcut {
        sequences: ["-", "Ctrl+-"]
        enabled: screen.viewport.hasImage
        onActivated: vm.zoomOut()
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.screenBackground
    }

    ImageDropZone {
        id: dropZone
        anchors.fill: parent
        onImageDropped: file => vm.loadDroppedImage(file)

        Item {
            id: stack
            anchors.fill: parent

            // 1. The drafting grid behind the picture.
            DraftingGrid {
                anchors.fill: parent
                visible: screen.viewport.hasImage
            }

            // 2. The picture, or the invitation to open one.
            EmptyState {
                anchors.fill: parent
                visible: !screen.viewport.hasImage
                enabled: !screen.viewport.hasImage && !vm.isLoadingImage
                onTapped: vm.openImage(screen)
            }

            Item {
                id: imageArea
                objectName: "imageArea"
                anchors.fill: parent
                visible: screen.viewport.hasImage
                clip: true
                onWidthChanged: screen.viewport.setViewerSize(width, height)
                onHeightChanged: screen.viewport.setViewerSize(width, height)
                Component.onCompleted: screen.viewport.setViewerSize(width, height)

                Item {
                    id: scene
                    width: imageArea.width
                    height: imageArea.height
                    transform: [
                        Scale { xScale: screen.viewport.zoom; yScale: screen.viewport.zoom },
                        Translate { x: screen.viewport.panX; y: screen.viewport.panY }
                    ]

                    ImageView {
                        id: imageView
                        objectName: "imageView"
                        anchors.fill: parent
                        image: screen.viewport.displayImage // qmllint disable
                        // Blur and grayscale are drawn; they never change what a pick samples.
                        blurSigma: screen.filters.filterType === "blur" ? screen.filters.blurSigma : 0
                        grayscale: screen.filters.filterType === "grayscale"
                        onImageRectChanged: rect => screen.viewport.setImageRect(rect)
                    }
                }

                // While a pixel filter is worked out.
                Rectangle {
                    objectName: "filterSpinner"
                    anchors.centerIn: parent
                    visible: screen.filters.isProcessingFilter
                    width: filterSpinnerRing.width + 32
                    height: filterSpinnerRing.height + 32
                    radius: 12
                    color: Qt.rgba(0, 0, 0, 0.54)
                    ArcSpinner {
                        id: filterSpinnerRing
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        strokeWidth: 3
                        color: "white"
                    }
                }

                MouseArea {
                    id: gestures
                    anchors.fill: parent
                    enabled: screen.viewport.hasImage
                    acceptedButtons: Qt.LeftButton
                    pressAndHoldInterval: screen.longPressMs

                    property point pressPoint
                    property point lastPoint
                    property bool panning: false
                    property bool longPressing: false
                    // The release that ends a double-click picks nothing more.
                    property bool doubleClicking: false

                    onPressed: mouse => {
                        pressPoint = Qt.point(mouse.x, mouse.y)
                        lastPoint = pressPoint
                        panning = false
                        longPressing = false
                    }
                    onDoubleClicked: {
                        doubleClicking = true
                        vm.fitToWindow()
                    }
                    onPressAndHold: mouse => {
                        if (panning)
                            return
                        longPressing = true
                        vm.longPressStart(Qt.point(mouse.x, mouse.y))
                    }
                    onPositionChanged: mouse => {
                        const here = Qt.point(mouse.x, mouse.y)
                        if (longPressing) {
                            vm.longPressMove(here)
                            return
                        }
                        if (!panning && Math.hypot(here.x - pressPoint.x, here.y - pressPoint.y) > screen.dragThreshold) {
                            panning = true
                            vm.interactionStart()
                        }
                        if (panning) {
                            screen.viewport.panBy(here.x - lastPoint.x, here.y - lastPoint.y)
                            lastPoint = here
                        }
                    }
                    onReleased: mouse => {
                        const here = Qt.point(mouse.x, mouse.y)
                        if (longPressing)
                            vm.longPressEnd(here)
                        else if (panning)
                            vm.interactionEnd()
                        else if (!doubleClicking)
                            vm.tapAt(here)
                        panning = false
                        longPressing = false
                        doubleClicking = false
                    }
                    onCanceled: {
                        if (panning)
                            vm.interactionEnd()
                        panning = false
                        longPressing = false
                    }
                    onWheel: wheel => {
                        vm.interactionStart()
                        screen.viewport.zoomAt(Math.pow(screen.wheelZoomStep, wheel.angleDelta.y / 120), Qt.point(wheel.x, wheel.y))
                        vm.interactionEnd()
                    }
                }

                PinchHandler {
                    target: null
                    property real lastScale: 1
                    onActiveChanged: {
                        lastScale = 1
                        if (active)
                            vm.interactionStart()
                        else
                            vm.interactionEnd()
                    }
                    onActiveScaleChanged: {
                        screen.viewport.zoomAt(activeScale / lastScale, centroid.position)
                        lastScale = activeScale
                    }
                }
            }

            // 3. The paints of a palette just made from the picture, for a moment.
            AnalysisOverlay {
                objectName: "analysisOverlay"
                anchors.fill: parent
                visible: screen.panels.analysisOverlayShown
                paints: screen.panels.analysisOverlayPaints
                targetOpacity: screen.panels.analysisOverlayOpacity
            }

            // 4. The pick marker, on the picked spot through pans, zooms and re-fits.
            PickMarker {
                objectName: "pickMarker"
                position: screen.viewport.pickedPosition
                markerVisible: screen.viewport.hasPick && !screen.viewport.isLongPressing
                markerOpacity: screen.viewport.markerOpacity
            }

            // 5. The loupe during a long press.
            MagnifierLoupe {
                visible: screen.viewport.shouldShowMagnifier
                position: screen.viewport.magnifierPosition
                samplingRadius: vm.settings.samplingRadius
                sourceItem: imageArea
            }

            // 6. The portrait recipe sheet. (Sheets and panels size and place
            // themselves in their parent, so they are not put in Loaders.)
            Item {
                anchors.fill: parent
                visible: screen.panels.recipeSheetShown

                RecipePanel {
                    objectName: "recipeSheet"
                    sheetController: vm.sheetController
                    backdrop: imageArea
                    paletteName: screen.palette.paletteName
                    targetColor: screen.recipes.hasTarget ? screen.recipes.targetColor : null
                    matches: screen.recipes.hasResult ? screen.recipes : null
                    selectedIndex: screen.recipes.selectedIndex
                    qualityDisplayMode: vm.settings.qualityDisplayMode
                    isCalculating: screen.recipes.isCalculating
                    errorMessage: screen.recipes.errorMessage
                    tuned: vm.tuned
                    gamutWheel: vm.gamutWheel
                    aiRecipe: vm.aiRecipe
                    onMatchIndexChanged: index => screen.recipes.selectMatch(index)
                    onPaletteChipClicked: screen.paletteCommands.openPaletteBuilder()
                    hasNotesForColor: screen.notes.hasNotesForColor
                    onShowNotesRequested: screen.mentorCommands.openNotesSheet()
                }
            }

            // 7. The landscape side panels, the open one drawn above the others.
            // They stay built while closed, so they slide and keep their own state.
            Item {
                id: sidePanels
                anchors.fill: parent
                readonly property var order: screen.panels.sidePanelOrder

                SideRecipePanel {
                    objectName: "recipeSidePanel"
                    visible: screen.panels.recipeSidePanelAvailable
                    z: sidePanels.order.indexOf("recipe")
                    isVisible: screen.panels.recipePanelOpen
                    topOffset: screen.panels.sidePanelTop
                    backdrop: imageArea
                    paletteName: screen.palette.paletteName
                    targetColor: screen.recipes.hasTarget ? screen.recipes.targetColor : null
                    matches: screen.recipes.hasResult ? screen.recipes : null
                    selectedIndex: screen.recipes.selectedIndex
                    qualityDisplayMode: vm.settings.qualityDisplayMode
                    isCalculating: screen.recipes.isCalculating
                    errorMessage: screen.recipes.errorMessage
                    tuned: vm.tuned
                    gamutWheel: vm.gamutWheel
                    aiRecipe: vm.aiRecipe
                    onMatchIndexChanged: index => screen.recipes.selectMatch(index)
                    onPaletteChipClicked: screen.paletteCommands.openPaletteBuilder()
                    hasNotesForColor: screen.notes.hasNotesForColor
                    onShowNotesRequested: screen.mentorCommands.openNotesSheet()
                    onCloseRequested: screen.panels.closeRecipePanel()
                }

                SideSettingsPanel {
                    objectName: "settingsSidePanel"
                    visible: sidePanels.order.indexOf("settings") >= 0
                    z: sidePanels.order.indexOf("settings")
                    content: vm.settingsContent
                    isVisible: screen.panels.settingsPanelOpen
                    topOffset: screen.panels.sidePanelTop
                    backdrop: imageArea
                    onCloseRequested: screen.panels.toggleSettingsPanel()
                    onTipsRequested: screen.panels.openTips()
                }

                SideFiltersPanel {
                    objectName: "filtersSidePanel"
                    visible: screen.viewport.hasImage && !screen.panels.portrait
                    z: sidePanels.order.indexOf("filters")
                    isVisible: screen.panels.filtersPanelOpen
                    topOffset: screen.panels.sidePanelTop
                    backdrop: imageArea
                    filters: screen.filters
                    settings: vm.settings
                    onCloseRequested: screen.panels.closeFiltersPanel()
                }
            }

            // 8. The toolbar, faded after a while without input but still operable.
            Item {
                id: toolbar
                objectName: "toolbar"
                visible: screen.viewport.hasImage
                anchors {
                    left: parent.left
                    right: parent.right
                    top: parent.top
                    leftMargin: 8
                    rightMargin: 8
                    topMargin: 15
                }
                height: Math.max(leftColumn.height, rightColumn.height)
                opacity: screen.panels.controlsVisible ? 1 : 0
                Behavior on opacity {
                    NumberAnimation { duration: 300 }
                }

                Column {
                    id: leftColumn
                    anchors.left: parent.left
                    anchors.top: parent.top
                    spacing: 8

                    ToolbarButton {
                        objectName: "settingsButton"
                        iconName: "settings"
                        iconSize: 28
                        tooltip: qsTr("Settings")
                        onClicked: screen.panels.toggleSettingsPanel()
                    }

                    ToolbarButton {
                        objectName: "imageFiltersButton"
                        iconName: "tune"
                        iconSize: 28
                        tooltip: qsTr("Image filters")
                        enabled: screen.viewport.hasImage
                        onClicked: screen.showFilters()
                    }

                    ToolbarButton {
                        objectName: "recipePanelButton"
                        visible: screen.panels.recipeSidePanelAvailable
                        iconName: "book"
                        iconSize: 28
                        tooltip: qsTr("Recipe panel")
                        onClicked: screen.panels.toggleRecipePanel()
                    }
                }

                // "Ask Hueloom", centred between the two columns, while the AI buttons are shown.
                Item {
                    anchors.left: leftColumn.right
                    anchors.right: rightColumn.left
                    anchors.top: parent.top
                    height: askHueloom.implicitHeight

                    PulsingGlowButton {
                        id: askHueloom
                        objectName: "askHueloomButton"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: vm.settings.showAiButtons
                        paused: !screen.panels.controlsVisible
                        asking: vm.aiRecipe.loading
                        pressCallback: screen.recipes.hasTarget && !vm.aiRecipe.loading ? function() { vm.requestAiRecipe() } : null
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
                        tooltip: qsTr("Load new image")
                        enabled: !vm.isLoadingImage
                        onClicked: vm.openImage(screen)
                    }

                    ToolbarButton {
                        objectName: "customizePaletteButton"
                        iconName: "palette"
                        iconSize: 35
                        tooltip: qsTr("Customize palette")
                        onClicked: screen.paletteCommands.openPaletteBuilder()
                    }

                    // While the picture is analysed the button gives way to a small spinner.
                    Item {
                        width: 48
                        height: 48
                        ToolbarButton {
                            objectName: "paletteFromImageButton"
                            anchors.fill: parent
                            visible: !screen.paletteCommands.isAnalyzing
                            iconName: "bolt"
                            iconSize: 28
                            tooltip: qsTr("Create palette from image")
                            enabled: screen.viewport.hasImage
                            onClicked: screen.paletteCommands.analyzeImageForPalette()
                        }
                        ArcSpinner {
                            objectName: "paletteFromImageSpinner"
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: screen.paletteCommands.isAnalyzing
                            color: "white"
                            strokeWidth: 2
                        }
                    }

                    // The mentor, after a pick; with the AI buttons hidden its
                    // place stays, so the column keeps its size.
                    Item {
                        width: 48
                        height: 48
                        MentorIconButton {
                            anchors.fill: parent
                            visible: vm.settings.showAiButtons
                            glowing: screen.mentor.signedIn
                            pressCallback: screen.recipes.hasTarget ? () => screen.mentorCommands.openMentorSheet() : null
                        }
                    }
                }
            }
        }
    }

    GenerationOverlay {
        anchors.fill: parent
        shown: screen.palette.generationOverlayVisible
        failed: screen.palette.generationFailed
        errorMessage: screen.palette.generationErrorMessage
        onCloseRequested: screen.palette.hideGenerationOverlay()
        onRetryRequested: screen.palette.retryGeneration()
    }

    // The portrait settings sheet, and the tips above everything else.
    SettingsSheet {
        content: vm.settingsContent
        open: screen.panels.settingsSheetOpen
        backdrop: imageArea
        onCloseRequested: screen.panels.closeSettingsSheet()
        onTipsRequested: screen.panels.openTips()
    }

    TipsSheet {
        open: screen.panels.tipsSheetOpen
        onCloseRequested: screen.panels.closeTips()
    }

    // The gamut wheel, opened from the recipe card.
    GamutWheelSheet {
        session: vm.gamutWheel
    }

    // The mentor and the notes, above the screen's own sheets.
    MentorSheet {
        open: screen.mentor.sheetOpen
        backdrop: imageArea
        session: screen.mentor
        notes: screen.notes
        onCloseRequested: screen.mentor.closeSheet()
        onPaintingRequested: screen.mentorCommands.pickCritiquePainting(screen)
    }

    NotesSheet {
        open: screen.mentorCommands.notesSheetOpen
        notes: screen.notes
        onCloseRequested: screen.mentorCommands.closeNotesSheet()
        onExportRequested: screen.mentorCommands.exportNotes()
    }

    // A note deleted from the notes sheet can come back until the notice goes.
    Connections {
        target: screen.notes
        function onSheetDeleteNoticeRequested() {
            notice.show(qsTr("Note deleted"), 0, qsTr("Undo"), () => screen.notes.undoSheetDelete())
        }
    }

    // The palette builder, over everything but the notices.
    PaletteBuilderSheet {
        id: paletteBuilder
        anchors.fill: parent
        builder: screen.paletteCommands.builder
        onImportRequested: file => screen.paletteCommands.importPalettes(file)
        onExportRequested: file => screen.paletteCommands.exportPalettes(file)
    }

    // Short notices at the bottom of the window.
    NoticeBar {
        id: notice
    }

    // Filters: the side panel in a landscape window, the bottom sheet in a portrait one.
    function showFilters() {
        if (screen.panels.portrait)
            filtersModal.open()
        else
            screen.panels.toggleFiltersPanel()
    }

    ImageFiltersModal {
        id: filtersModal
        backdrop: imageArea
        filters: screen.filters
        settings: vm.settings
    }

    UpdateDialog {
        id: updateDialog
        anchors.centerIn: parent
        onAccepted: vm.openUpdateDownload()
    }

    // The AI features' sign-in prompt; "Sign in" opens the sign-in dialog itself.
    SignInPromptDialog {
        id: signInPrompt
        onSignInChosen: {
            vm.settingsContent.account.clearSignInError()
            signInDialog.open()
        }
    }

    SignInDialog {
        id: signInDialog
        account: vm.settingsContent.account
    }
}
