// The picked colour and the recipe's predicted colour side by side, each
// labelled in black or white by its lightness.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Row {
    id: banner

    property color targetColor
    property color mixColor

    height: 80

    component BannerHalf: Item {
        id: half
        property color fill
        property string label
        property bool roundLeft: true

        width: banner.width / 2 // qmllint disable unqualified
        height: banner.height // qmllint disable unqualified

        // Rounded on the outer corners only: a rounded rectangle with its
        // inner half covered by a square one.
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: half.fill
        }
        Rectangle {
            x: half.roundLeft ? half.width / 2 : 0
            width: half.width / 2
            height: half.height
            color: half.fill
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 6
            text: half.label
            color: RecipePresentation.labelColorOn(half.fill)
            font.pointSize: 11
            font.weight: Font.Medium
        }
    }

    BannerHalf {
        objectName: "targetHalf"
        fill: banner.targetColor
        label: qsTr("Target")
        roundLeft: true
    }
    BannerHalf {
        objectName: "mixHalf"
        fill: banner.mixColor
        label: qsTr("Mix")
        roundLeft: false
    }
}
