import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: backLight
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int backLightLevel: 4
    width: 480
    height: 252
    color: "white"

    MouseArea { anchors.fill: parent }

    onVisibleChanged: {
        if (visible) {
            menuHeader.title = "BackLight Test"
            menuFooter.button1Text = "Pass"
            menuFooter.button2Text = "Fail"
            menuFooter.button1Visible = true
            menuFooter.button2Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
            backLight.forceActiveFocus()
        } else {
            offTimer.stop()
            offLayer.visible = false
            backLightLevel = 4
            controller.setBackLightLevel(4)
        }
    }

    function lightUp() {
        offTimer.stop()
        offLayer.visible = false
        menuFooter.visible = true
        controller.setBackLightLevel(backLightLevel)
    }

    Keys.onPressed: (event) => {
        event.accepted = true
        if (offLayer.visible)
            lightUp()
    }

    Timer {
        id: offTimer
        objectName: "backLightOffTimer"
        interval: ModuleEnum.BACK_LIGHT_OFF_TIMER_SEC * 1000
        onTriggered: backLight.lightUp()
    }

    Text {
        x: 10
        y: 10
        width: parent.width - 20
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        text: "1. Tap the \"UP\" and \"DOWN\" button to change the backlight Level. Tap the \"OFF\""
              + " button to turn off the backlight.\n"
              + "2. Tap \"Pass\" or \"Fail\" button to complete the test."
    }
    Text {
        objectName: "levelText"
        y: 70
        anchors.horizontalCenter: parent.horizontalCenter
        font.pointSize: 14
        font.bold: true
        text: "BackLight Level: " + backLight.backLightLevel
    }

    component LevelButton: Rectangle {
        id: levelButton
        property alias text: label.text
        signal tapped()
        width: 60
        height: 60
        color: area.pressed ? "#d35a00" : "#666666"
        Text {
            id: label
            anchors.centerIn: parent
            color: "white"
            font.pointSize: 15
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: levelButton.tapped()
        }
    }

    Row {
        y: 98
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 5
        LevelButton {
            objectName: "downButton"
            text: "Down"
            onTapped: {
                if (backLight.backLightLevel > 1) {
                    backLight.backLightLevel--
                    controller.setBackLightLevel(backLight.backLightLevel)
                }
            }
        }
        LevelButton {
            objectName: "upButton"
            text: "Up"
            onTapped: {
                if (backLight.backLightLevel < 4) {
                    backLight.backLightLevel++
                    controller.setBackLightLevel(backLight.backLightLevel)
                }
            }
        }
        LevelButton {
            objectName: "offButton"
            text: "OFF"
            onTapped: {
                offLayer.visible = true
                menuFooter.visible = false
                controller.setBackLightLevel(0)
                offTimer.restart()
            }
        }
    }

    Text {
        x: 10
        anchors.bottom: note.top
        font.pixelSize: 12
        font.underline: true
        text: "Note"
    }
    Text {
        id: note
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        width: parent.width - 20
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        text: "After taping \"OFF\" button, backlight will turn off for 5 sec. Tap on the LCD or press"
              + " any key to turn on the backlight before 5 sec."
    }

    Rectangle {
        id: offLayer
        objectName: "offLayer"
        parent: backLight.parent
        width: 480
        height: 272
        color: "white"
        visible: false
        z: 100
        MouseArea {
            anchors.fill: parent
            onPressed: backLight.lightUp()
        }
    }
}
