// The first-run introduction: four swipeable pages, their indicators, and
// "Skip" / "Next" ("Get Started" on the last page).
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Hueloom

Item {
    id: onboarding

    property alias services: viewModel.services
    signal nextScreenChosen(string screen)

    // The arrow keys turn the pages as a swipe does; they never finish the introduction.
    focus: true
    Keys.onRightPressed: pageView.incrementCurrentIndex()
    Keys.onLeftPressed: pageView.decrementCurrentIndex()

    OnboardingViewModel {
        id: viewModel
        onNextScreenChosen: next => onboarding.nextScreenChosen(next)
        onPageTurnRequested: page => pageView.currentIndex = page
    }

    Rectangle {
        anchors.fill: parent
        color: AppTheme.screenBackground
    }

    SwipeView {
        id: pageView
        objectName: "onboardingPages"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: indicators.top
        anchors.bottomMargin: 16
        onCurrentIndexChanged: viewModel.currentPage = currentIndex
        Component.onCompleted: contentItem.highlightMoveDuration = 300  // ms for a page turn by the main button

        Repeater {
            model: viewModel.pages
            OnboardingPage {
                required property var modelData
                icon: modelData.icon
                title: modelData.title
                body: modelData.body
            }
        }
    }

    Row {
        id: indicators
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: buttons.top
        anchors.bottomMargin: 16
        Repeater {
            model: viewModel.pageCount
            Item {
                required property int index
                readonly property bool current: index === viewModel.currentPage
                width: bar.width + 8
                height: 8
                Rectangle {
                    id: bar
                    x: 4
                    height: 8
                    radius: 4
                    width: parent.current ? 24 : 8
                    color: parent.current ? AppTheme.accent : Qt.rgba(AppTheme.accent.r, AppTheme.accent.g, AppTheme.accent.b, 0.25)
                    Behavior on width { NumberAnimation { duration: 200 } }
                    Behavior on color { ColorAnimation { duration: 200 } }
                }
            }
        }
    }

    Item {
        id: buttons
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        anchors.bottomMargin: 24
        height: Math.max(skipButton.implicitHeight, mainButton.implicitHeight)

        ThemedButton {
            id: skipButton
            objectName: "skipButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Skip")
            filled: false
            labelColor: Qt.rgba(1, 1, 1, 0.6)
            onClicked: viewModel.complete()
        }
        // Filled with the amber and written in its dark tone (white on the amber reads at 2.4 : 1).
        ThemedButton {
            id: mainButton
            objectName: "mainButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: viewModel.mainButtonLabel
            onClicked: viewModel.next()
        }
    }
}
