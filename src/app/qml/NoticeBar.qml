// The application's one kind of short notice: a snack bar at the bottom of
// the window in the theme's inverse colours, with an optional action on its
// right. A confirmation stays 3 s, a problem 4 s; a notice shown with a
// duration of 0 stays until its action is taken or the bar is clicked.
// A new notice replaces the one shown.
import QtQuick
import QtQuick.Controls
import Hueloom

Rectangle {
    id: bar
    objectName: "notice"

    property string text
    property string actionText
    property var actionCallback: null

    readonly property bool shown: holdOpen || timer.running
    property bool holdOpen: false

    // Shows `message` for `durationMs` (0: until dismissed), with an action
    // labelled `actionLabel` that calls `action` when both are given.
    function show(message, durationMs, actionLabel, action) {
        text = message
        actionText = actionLabel || ""
        actionCallback = action || null
        holdOpen = durationMs <= 0
        timer.stop()
        if (durationMs > 0) {
            timer.interval = durationMs
            timer.start()
        }
    }
    function dismiss() {
        holdOpen = false
        timer.stop()
    }

    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 24
    // Never wider than the window less 24 on each side; the text wraps inside.
    readonly property real widest: (parent ? parent.width : 400) - 48
    width: Math.min(row.implicitWidth, widest - 32) + 32
    height: Math.max(48, noticeText.implicitHeight + 24)
    radius: 8
    color: AppTheme.onSurface
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity {
        NumberAnimation { duration: 200 }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: bar.dismiss()
    }

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 16

        Text {
            id: noticeText
            objectName: "noticeText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, bar.widest - 32 - (actionButton.visible ? actionButton.implicitWidth + row.spacing : 0))
            text: bar.text
            color: AppTheme.surface
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        ThemedButton {
            id: actionButton
            objectName: "noticeAction"
            anchors.verticalCenter: parent.verticalCenter
            visible: bar.actionText.length > 0
            filled: false
            labelColor: AppTheme.onAccent
            text: bar.actionText
            onClicked: {
                const action = bar.actionCallback
                bar.dismiss()
                if (action)
                    action()
            }
        }
    }

    Timer {
        id: timer
    }
}
