// The palette builder: a modal sheet over a dark backdrop, 20 in from the
// window's edges, in which the painter composes a palette from the catalogue
// (up to 15 paints, grouped by colour family, with a search), loads a preset
// or a palette of their own, edits or deletes their palettes, and names a new
// one. Every rule lives in PaletteBuilderModel; this file lays out.
//
// Keys: typing goes to the search at once, Enter creates or saves when the
// footer button is enabled, Esc closes the sheet (or the list or dialog on top).
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Hueloom

Item {
    id: sheet
    objectName: "paletteBuilder"

    property PaletteBuilderModel builder

    signal importRequested(url file)
    signal exportRequested(url file)

    readonly property bool isOpen: builder !== null && builder.isOpen
    readonly property bool popupOpen: nameDialog.opened || paletteList.opened
    readonly property int swatchSide: 36
    readonly property int tileSpacing: 8

    visible: isOpen
    onIsOpenChanged: {
        if (isOpen) {
            listFlick.contentY = 0
            searchField.forceActiveFocus()
        } else {
            nameDialog.close()
            paletteList.close()
        }
    }

    // Create / save: a new palette is named first.
    function create() {
        if (!builder.canCreate)
            return
        if (builder.editMode) {
            builder.submit()
            return
        }
        nameField.text = ""
        nameDialog.open()
    }

    Shortcut {
        sequence: "Esc"
        enabled: sheet.isOpen && !sheet.popupOpen
        onActivated: sheet.builder.dismiss()
    }
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: sheet.isOpen && !sheet.popupOpen && sheet.builder.canCreate
        onActivated: sheet.create()
    }

    // The backdrop: a click dismisses the sheet with no result.
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.7)
        MouseArea {
            anchors.fill: parent
            Accessible.name: qsTr("Dismiss palette builder")
            onClicked: sheet.builder.dismiss()
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        id: card
        objectName: "paletteBuilderCard"
        anchors.fill: parent
        anchors.margins: 20
        radius: 16
        color: AppTheme.dialogSurface

        // Clicks on the card's empty parts stay on the card.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 10

            // Header: title and close.
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: sheet.builder ? sheet.builder.title : ""
                    color: AppTheme.onSurface
                    font.pixelSize: 20
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "paletteBuilderClose"
                    text: "\u2715"
                    Accessible.name: qsTr("Close")
                    onClicked: sheet.builder.dismiss()
                }
            }

            TextField {
                id: paletteNameField
                objectName: "paletteNameField"
                Layout.fillWidth: true
                visible: sheet.builder !== null && sheet.builder.editMode
                placeholderText: qsTr("Enter palette name...")
                maximumLength: 40
                text: sheet.builder ? sheet.builder.nameText : ""
                onTextEdited: sheet.builder.nameText = text
            }

            // The counter, "Load Palette" and "Clear All".
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Text {
                    objectName: "paintCounter"
                    Layout.fillWidth: true
                    text: sheet.builder ? qsTr("%1/%2 paints").arg(sheet.builder.selectedCount).arg(sheet.builder.maxPaints) : ""
                    color: sheet.builder && sheet.builder.atLimit ? AppTheme.error : AppTheme.onSurfaceVariant
                    font.pixelSize: 14
                }
                ThemedButton {
                    objectName: "loadPaletteButton"
                    filled: false
                    text: qsTr("Load Palette")
                    onClicked: paletteList.open()
                }
                ThemedButton {
                    objectName: "clearAllButton"
                    filled: false
                    visible: sheet.builder !== null && sheet.builder.selectedCount > 0
                    text: qsTr("Clear All")
                    onClicked: sheet.builder.clearAll()
                }
            }

            // The chosen paints, small and round, in the order they were chosen.
            Flow {
                Layout.fillWidth: true
                visible: sheet.builder !== null && sheet.builder.selectedCount > 0
                spacing: 4
                Repeater {
                    model: sheet.builder ? sheet.builder.selectedPaints : []
                    Rectangle {
                        required property var modelData
                        width: 14
                        height: 14
                        radius: 7
                        color: modelData.hex
                    }
                }
            }

            TextField {
                id: searchField
                objectName: "paintSearchField"
                Layout.fillWidth: true
                placeholderText: qsTr("Search paints...")
                leftPadding: 32
                rightPadding: clearSearch.visible ? 36 : 12
                text: sheet.builder ? sheet.builder.searchQuery : ""
                onTextEdited: sheet.builder.searchQuery = text
                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "\u2315"
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 18
                }
                ToolButton {
                    id: clearSearch
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: searchField.text.length > 0
                    text: "\u2715"
                    Accessible.name: qsTr("Clear search")
                    onClicked: sheet.builder.searchQuery = ""
                }
            }

            // The paints, one section per colour family.
            Flickable {
                id: listFlick
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentWidth: width
                contentHeight: families.height
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}

                Column {
                    id: families
                    width: listFlick.width
                    spacing: 16
                    Repeater {
                        model: sheet.builder ? sheet.builder.families : []
                        Column {
                            id: section
                            required property var modelData
                            width: families.width
                            spacing: 8
                            Text {
                                text: section.modelData.label
                                color: AppTheme.onSurface
                                font.pixelSize: 15
                                font.weight: Font.Medium
                            }
                            Grid {
                                columns: 2
                                columnSpacing: sheet.tileSpacing
                                rowSpacing: sheet.tileSpacing
                                Repeater {
                                    model: section.modelData.paints
                                    PaintTile {}
                                }
                            }
                        }
                    }
                }
            }

            ThemedButton {
                id: createButton
                objectName: "createPaletteButton"
                Layout.fillWidth: true
                text: sheet.builder && sheet.builder.editMode ? qsTr("Save Changes") : qsTr("Create Palette")
                enabled: sheet.builder !== null && sheet.builder.canCreate
                onClicked: sheet.create()
            }
        }
    }

    // One paint: its colour, its name (bold when chosen), its pigments on hover.
    component PaintTile: AbstractButton {
        id: tile
        required property var modelData
        readonly property bool selected: sheet.builder !== null && sheet.builder.selectedCodes.indexOf(modelData.code) >= 0
        objectName: "paintTile_" + modelData.code
        width: (families.width - sheet.tileSpacing) / 2
        height: 52
        hoverEnabled: true
        Accessible.name: modelData.name
        ToolTip.visible: hovered && modelData.pigments.length > 0
        ToolTip.delay: 500
        ToolTip.text: modelData.pigments
        onClicked: {
            sheet.builder.toggle(modelData.code)
            Haptics.selectionClick()
        }
        background: Rectangle {
            radius: 8
            color: tile.selected ? AppTheme.primaryContainer : (tile.hovered ? Qt.rgba(1, 1, 1, 0.05) : "transparent")
            border.width: 2
            border.color: tile.selected ? AppTheme.primary : "transparent"
            Behavior on color {
                ColorAnimation { duration: 150 }
            }
            Behavior on border.color {
                ColorAnimation { duration: 150 }
            }
        }
        contentItem: Row {
            spacing: 10
            leftPadding: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: sheet.swatchSide
                height: sheet.swatchSide
                radius: 4
                color: tile.modelData.hex
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: tile.width - sheet.swatchSide - 26
                text: tile.modelData.name
                color: AppTheme.onSurface
                font.pixelSize: 13
                font.bold: tile.selected
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
            }
        }
    }

    // The name of a new palette.
    Popup {
        id: nameDialog
        objectName: "paletteNameDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 340
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.5)
        }
        onOpened: nameField.forceActiveFocus()
        onClosed: if (sheet.isOpen) searchField.forceActiveFocus()
        background: Rectangle {
            radius: 16
            color: AppTheme.surfaceContainerHighest
        }
        function accept() {
            const typed = nameField.text
            close()
            sheet.builder.submitWithName(typed)
        }
        ColumnLayout {
            width: parent ? parent.width : 0
            spacing: 12
            Text {
                text: qsTr("Palette Name")
                color: AppTheme.onSurface
                font.pixelSize: 18
            }
            TextField {
                id: nameField
                objectName: "paletteNameInput"
                Layout.fillWidth: true
                placeholderText: qsTr("Enter palette name...")
                maximumLength: 40
                onAccepted: nameDialog.accept()
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                ThemedButton {
                    filled: false
                    text: qsTr("Cancel")
                    onClicked: nameDialog.close()
                }
                ThemedButton {
                    objectName: "paletteNameOk"
                    text: qsTr("OK")
                    onClicked: nameDialog.accept()
                }
            }
        }
    }

    // "Load Palette": the painter's palettes, then the presets.
    PaletteListPopup {
        id: paletteList
        builder: sheet.builder
        onImportRequested: file => sheet.importRequested(file)
        onExportRequested: file => sheet.exportRequested(file)
    }
}
