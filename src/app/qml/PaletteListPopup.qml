// The palette builder's "Load Palette" list: the painter's own palettes
// ("My Palettes", each with Edit and Delete) and the presets (each with
// "Edit as custom palette"). A row loads its palette and closes the builder;
// a deletion happens at once and the list stays open without the palette.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Hueloom

Popup {
    id: list
    objectName: "paletteList"

    property PaletteBuilderModel builder

    // A palettes file chosen to read, or a place chosen to write the painter's palettes to.
    signal importRequested(url file)
    signal exportRequested(url file)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, (parent ? parent.width : 420) - 80)
    height: Math.min(rows.implicitHeight + 130, (parent ? parent.height : 600) - 80)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, 0.5)
    }
    background: Rectangle {
        radius: 16
        color: AppTheme.surfaceContainerHighest
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Text {
            text: qsTr("Load Palette")
            color: AppTheme.onSurface
            font.pixelSize: 18
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: rows
                width: parent.width
                spacing: 2

                SectionTitle {
                    visible: myPalettes.count > 0
                    text: qsTr("My Palettes")
                }
                Repeater {
                    id: myPalettes
                    model: list.builder ? list.builder.customPalettes : []
                    PaletteRow {
                        id: customRow
                        objectName: "customPaletteRow_" + modelData.id
                        ToolButton {
                            objectName: "paletteMenuButton"
                            text: "\u22EE"
                            Accessible.name: qsTr("Palette actions")
                            onClicked: menu.open()
                            Menu {
                                id: menu
                                MenuItem {
                                    text: qsTr("Edit")
                                    onTriggered: {
                                        list.close()
                                        list.builder.editCustomPalette(customRow.modelData.id)
                                        Haptics.selectionClick()
                                    }
                                }
                                MenuItem {
                                    text: qsTr("Delete")
                                    onTriggered: {
                                        list.builder.deleteCustomPalette(customRow.modelData.id)
                                        Haptics.selectionClick()
                                    }
                                }
                            }
                        }
                    }
                }

                SectionTitle {
                    text: qsTr("Presets")
                }
                Repeater {
                    model: list.builder ? list.builder.presets : []
                    PaletteRow {
                        id: presetRow
                        objectName: "presetRow_" + modelData.id
                        ToolButton {
                            text: "\u270E"
                            Accessible.name: qsTr("Edit as custom palette")
                            ToolTip.visible: hovered
                            ToolTip.text: qsTr("Edit as custom palette")
                            onClicked: {
                                list.close()
                                list.builder.editPresetAsCustom(presetRow.modelData.id)
                                Haptics.selectionClick()
                            }
                        }
                    }
                }
            }
        }
        // Moving palettes between computers.
        RowLayout {
            Layout.alignment: Qt.AlignRight
            ThemedButton {
                objectName: "importPalettesButton"
                filled: false
                text: qsTr("Import...")
                onClicked: importDialog.open()
            }
            ThemedButton {
                objectName: "exportPalettesButton"
                filled: false
                enabled: myPalettes.count > 0
                text: qsTr("Export...")
                onClicked: exportDialog.open()
            }
        }
    }

    FileDialog {
        id: importDialog
        title: qsTr("Import palettes")
        fileMode: FileDialog.OpenFile
        nameFilters: [qsTr("Palettes (*.json)"), qsTr("All files (*)")]
        onAccepted: list.importRequested(selectedFile)
    }
    FileDialog {
        id: exportDialog
        title: qsTr("Export my palettes")
        fileMode: FileDialog.SaveFile
        defaultSuffix: "json"
        nameFilters: [qsTr("Palettes (*.json)")]
        onAccepted: list.exportRequested(selectedFile)
    }

    component SectionTitle: Text {
        Layout.topMargin: 8
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 13
        font.weight: Font.Medium
    }

    // One palette: its name and paint count; a click loads it.
    component PaletteRow: ItemDelegate {
        id: row
        required property var modelData
        default property alias trailing: trailingHolder.data
        Layout.fillWidth: true
        implicitHeight: 56
        onClicked: {
            Haptics.selectionClick()
            list.close()
            list.builder.loadPalette(modelData.id)
        }
        contentItem: Item {}
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: row.leftPadding
            anchors.rightMargin: row.rightPadding
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    color: AppTheme.onSurface
                    font.pixelSize: 15
                    elide: Text.ElideRight
                }
                Text {
                    text: qsTr("%1 paints").arg(row.modelData.count)
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
            Item {
                id: trailingHolder
                implicitWidth: childrenRect.width
                implicitHeight: childrenRect.height
            }
        }
    }
}
