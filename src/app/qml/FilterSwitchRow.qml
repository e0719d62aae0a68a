// One switch of the filter surfaces: an icon, a title with its subtitle, and
// the switch; the whole row toggles it.
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: row

    property string title
    property string subtitle
    property string iconName
    property bool checked: false

    signal toggled(bool on)

    implicitHeight: 56

    FilterIcon {
        id: icon
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        iconName: row.iconName
        color: row.checked ? AppTheme.accent : AppTheme.onSurfaceVariant
    }

    Column {
        anchors.left: icon.right
        anchors.leftMargin: 16
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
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
            // A long subtitle takes a second line rather than losing its end.
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.toggled(!row.checked)
    }

    Switch {
        id: toggle
        objectName: "switch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        checked: row.checked
        Accessible.name: row.title
        // The switch shows the owner's value; a click asks for the other one.
        onToggled: {
            const wanted = checked
            checked = Qt.binding(() => row.checked)
            row.toggled(wanted)
        }
    }
}
