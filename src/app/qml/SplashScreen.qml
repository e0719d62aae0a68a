// The splash: the animated picture, the title fading in after a second, a
// "tap to start" prompt, the version, and "Loading..." when start-up is slow.
import QtQuick
import Hueloom

Item {
    id: splash

    property alias services: viewModel.services
    signal nextScreenChosen(string screen)

    SplashViewModel {
        id: viewModel
        onNextScreenChosen: next => splash.nextScreenChosen(next)
    }

    Component.onCompleted: viewModel.initializeSplash()

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    // The whole window is the tap target, empty space included.
    MouseArea {
        anchors.fill: parent
        onClicked: viewModel.handleTapToSkip()
    }

    Item {
        id: content
        anchors.fill: parent
        opacity: viewModel.screenOpacity
        Behavior on opacity {
            NumberAnimation {
                duration: 500
                easing.type: Easing.OutCubic
                onRunningChanged: if (!running) viewModel.onFadeComplete()
            }
        }

        AnimatedImage {
            anchors.fill: parent
            source: "qrc:/hueloom/splash_animated.webp"
            fillMode: Image.PreserveAspectCrop
            playing: true
            cache: false
        }

        Column {
            anchors.centerIn: parent
            opacity: viewModel.titleOpacity
            Behavior on opacity {
                NumberAnimation { duration: 500 }
            }

            ShadowedText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("Hueloom")
                font.pixelSize: 48
                font.bold: true
            }
            Item { width: 1; height: 8 }
            ShadowedText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("(hue)Loom")
                font.pixelSize: 18
                font.family: AppTheme.monospaceFamily
            }
            Item { width: 1; height: 32 }
            ShadowedText {
                anchors.horizontalCenter: parent.horizontalCenter
                text: qsTr("tap to start")
                color: Qt.rgba(1, 1, 1, 0.6)
                font.pixelSize: 14
                font.weight: Font.Light
                font.letterSpacing: 1.5
            }
        }

        Text {
            visible: viewModel.versionText !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 48
            text: qsTr("v%1").arg(viewModel.versionText)
            color: Qt.rgba(1, 1, 1, 0.6)
            font.pixelSize: 12
            font.weight: Font.Light
        }

        Text {
            visible: viewModel.showLoadingHint
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 80
            text: qsTr("Loading...")
            color: Qt.rgba(1, 1, 1, 0.5)
            font.pixelSize: 14
            font.weight: Font.Normal
        }
    }
}
