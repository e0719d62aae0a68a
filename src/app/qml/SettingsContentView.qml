// The body of both settings surfaces, top to bottom: the account, the recipe
// options (the two focus chips, 3- and 4-colour mixes, the sample radius),
// the display options (quality rating, AI buttons) and About (tips, the
// version and "Check for Updates"). Every control sets the content's copy,
// which reacts at once and hands the change to the main screen.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

Column {
    id: body

    required property SettingsContent content
    signal tipsRequested()

    spacing: 4

    component SectionHeader: Text {
        topPadding: 16
        bottomPadding: 4
        color: AppTheme.primary
        font.pixelSize: 12
        font.weight: Font.DemiBold
        font.letterSpacing: 0.8
        font.capitalization: Font.AllUppercase
    }

    component Caption: Text {
        topPadding: 8
        color: AppTheme.onSurfaceVariant
        font.pixelSize: 13
    }

    // A title, a subtitle and a switch; a click anywhere on the row toggles it.
    component SwitchRow: Item {
        id: row
        property string title
        property string subtitle
        property bool on: false
        signal toggledTo(bool on)
        width: parent ? parent.width : 0
        implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight) + 8
        MouseArea {
            anchors.fill: parent
            onClicked: row.toggledTo(!row.on)
        }
        Column {
            id: texts
            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: row.title
                color: AppTheme.onSurface
                font.pixelSize: 15
                elide: Text.ElideRight
            }
            Text {
                width: parent.width
                text: row.subtitle
                color: AppTheme.onSurfaceVariant
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }
        Switch {
            id: toggle
            objectName: row.objectName + "Switch"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            checked: row.on
            onToggled: row.toggledTo(checked)
        }
    }

    // A selectable chip with an icon that is filled while selected.
    component FocusChip: AbstractButton {
        id: chip
        property string iconName
        property bool selected: false
        height: 40
        focusPolicy: Qt.StrongFocus
        Accessible.name: text
        background: Rectangle {
            radius: 8
            color: chip.selected ? AppTheme.primaryContainer : "transparent"
            border.color: chip.selected ? AppTheme.primary : AppTheme.outline
            border.width: 1
            FocusRing {
                control: chip
                shown: chip.visualFocus
                radius: 8
            }
        }
        contentItem: Row {
            spacing: 8
            leftPadding: 10
            SettingsIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                icon: chip.iconName
                filled: chip.selected
                color: AppTheme.onSurface
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: chip.text
                color: AppTheme.onSurface
                font.pixelSize: 13
            }
        }
    }

    SectionHeader { text: qsTr("Account") }
    AccountBlockView {
        width: body.width
        account: body.content.account
    }

    SectionHeader { text: qsTr("Recipes") }
    Row {
        width: body.width
        spacing: 8
        FocusChip {
            objectName: "fleshFocusChip"
            width: (body.width - 8) / 2
            text: qsTr("Flesh Focus")
            iconName: "face"
            selected: body.content.fleshFocusEnabled
            onClicked: body.content.fleshFocusEnabled = !selected
        }
        FocusChip {
            objectName: "landscapeFocusChip"
            width: (body.width - 8) / 2
            text: qsTr("Landscape Focus")
            iconName: "landscape"
            selected: body.content.landscapeFocusEnabled
            onClicked: body.content.landscapeFocusEnabled = !selected
        }
    }
    SwitchRow {
        objectName: "tertiaryRow"
        title: qsTr("3-Color Mixes")
        subtitle: qsTr("Include tertiary combinations")
        on: body.content.includeTertiary
        onToggledTo: value => body.content.includeTertiary = value
    }
    SwitchRow {
        objectName: "quaternaryRow"
        title: qsTr("4-Color Mixes")
        subtitle: qsTr("Include quaternary combinations")
        on: body.content.includeQuaternary
        onToggledTo: value => body.content.includeQuaternary = value
    }
    Caption { text: qsTr("Sample Radius") }
    SegmentedChoice {
        objectName: "samplingRadius"
        width: body.width
        choices: body.content.samplingRadii
        current: body.content.samplingRadius
        onChosen: value => body.content.samplingRadius = value
    }

    SectionHeader { text: qsTr("Display") }
    Caption { text: qsTr("Quality Rating") }
    SegmentedChoice {
        objectName: "qualityDisplay"
        width: body.width
        choices: ["stars", "emoji"]
        labels: [qsTr("Stars"), qsTr("Emoji")]
        current: body.content.qualityDisplayMode
        onChosen: value => body.content.qualityDisplayMode = value
    }
    SwitchRow {
        objectName: "aiButtonsRow"
        title: qsTr("Show AI Buttons")
        subtitle: qsTr("Ask Hueloom and Mentor in header")
        on: body.content.showAiButtons
        onToggledTo: value => body.content.showAiButtons = value
    }

    SectionHeader { text: qsTr("About") }
    ItemDelegate {
        objectName: "tipsRow"
        width: body.width
        leftPadding: 0
        onClicked: body.tipsRequested()
        contentItem: Row {
            spacing: 16
            SettingsIcon {
                anchors.verticalCenter: parent.verticalCenter
                icon: "lightbulb"
                color: AppTheme.onSurface
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    text: qsTr("Tips")
                    color: AppTheme.onSurface
                    font.pixelSize: 15
                }
                Text {
                    text: qsTr("How to use Hueloom")
                    color: AppTheme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
        }
    }
    Item {
        objectName: "versionRow"
        width: body.width
        height: 48
        visible: body.content.about.appVersion.length > 0
        Text {
            objectName: "versionText"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("v%1").arg(body.content.about.appVersion)
            color: AppTheme.onSurfaceVariant
            font.pixelSize: 14
        }
        ThemedButton {
            objectName: "checkUpdatesButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            filled: false
            text: qsTr("Check for Updates")
            labelColor: body.content.about.isCheckingUpdate ? "transparent" : AppTheme.primary
            enabled: !body.content.about.isCheckingUpdate
            onClicked: body.content.about.checkForUpdates()
            ArcSpinner {
                anchors.centerIn: parent
                width: 18
                height: 18
                color: AppTheme.primary
                visible: body.content.about.isCheckingUpdate
            }
        }
    }
}
