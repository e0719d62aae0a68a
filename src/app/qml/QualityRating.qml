// How close a match comes, as five stars (the first k filled) or one emoji,
// by the bands of the colour difference `distance`.
pragma ComponentBehavior: Bound
import QtQuick
import Hueloom

Item {
    id: rating

    property real distance: NaN
    // "stars" or "emoji".
    property string mode: "stars"
    readonly property int filledStars: RecipePresentation.stars(distance)

    implicitWidth: mode === "emoji" ? emoji.implicitWidth : stars.implicitWidth
    implicitHeight: mode === "emoji" ? emoji.implicitHeight : stars.implicitHeight

    Row {
        id: stars
        visible: rating.mode !== "emoji"
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1
        Repeater {
            model: 5
            LineIcon {
                required property int index
                width: 18
                height: 18
                icon: index < rating.filledStars ? "star" : "star_outline" // qmllint disable unqualified
                color: AppTheme.onSurfaceVariant
            }
        }
    }

    Text {
        id: emoji
        visible: rating.mode === "emoji"
        anchors.verticalCenter: parent.verticalCenter
        text: RecipePresentation.emoji(rating.distance)
        font.pointSize: 20
    }
}
