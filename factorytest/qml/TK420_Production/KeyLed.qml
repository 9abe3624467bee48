import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: keyLed
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int curWindow: -1
    width: 480
    height: 252
    color: "white"

    onVisibleChanged: {
        if (visible) {
            menuHeader.title = "LED Test"
            menuFooter.button1Text = "Start"
            menuFooter.button2Text = "Back"
            curWindow = 0
        } else {
            curWindow = -1
        }
    }
    onCurWindowChanged: if (visible) showWindow()

    Connections {
        target: controller
        function onSigStopLEDGlow() { keyLed.curWindow = 0 }
        function onSigLEDGlowCompleted() { keyLed.curWindow = keyLed.curWindow + 1 }
    }

    function showWindow() {
        failPanel.visible = curWindow === 3
        switch (curWindow) {
        case 0:
            menuHeader.title = "LED Test"
            menuFooter.button1Text = "Start"
            menuFooter.button2Text = "Back"
            menuFooter.button1Visible = true
            menuFooter.button2Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
            instruction1.text = "Tap \"Start\" button to start the test"
            instruction2.text = "Each LED will glow one-by-one in blow sequence:\n"
                    + " 1: Blue color LED on DSS1 - DSS12, FF1 to FF3 and Ringer LED\n"
                    + " 2: Red color LED on DSS1 - DSS12\n"
                    + " 3: Dual color LED on DSS1 - DSS12"
            break
        case 1:
            menuHeader.title = "LED Test"
            instruction1.text = "Tap \"Stop\" button Key to stop the test"
            instruction2.text = ""
            controller.startLEDGlow()
            menuFooter.button1Visible = false
            menuFooter.button2Text = "Stop"
            break
        case 2:
            instruction1.text = "LED Test is completed."
            instruction2.text = "- If all LED works correctly, tap \"Pass\" button.\n"
                    + "- If any LED does not work, tap \"Fail\" button."
            menuFooter.button1Text = "Pass"
            menuFooter.button2Text = "Fail"
            menuFooter.button1Visible = true
            menuFooter.button2Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
            for (var i = 0; i < ModuleEnum.LED_MAX; i++)
                controller.setLEDReportData(i, ModuleEnum.STATUS_PASS)
            break
        case 3:
            menuHeader.title = "LED Test - Fail Status"
            menuFooter.button1Text = "Done"
            menuFooter.button2Visible = false
            failMessage.text = ""
            // Every button as it shows: red ones fail, the others pass.
            for (var j = 0; j < failButtons.count; j++)
                recordButton(j)
            break
        }
    }

    function recordButton(index) {
        controller.setLEDReportData(index, failButtons.itemAt(index).isPass ? ModuleEnum.STATUS_PASS
                                                                            : ModuleEnum.STATUS_FAIL)
    }

    function anyFailed() {
        for (var i = 0; i < failButtons.count; i++)
            if (!failButtons.itemAt(i).isPass)
                return true
        return false
    }

    function processNextWindow() {
        switch (curWindow) {
        case 0:
        case 1:
            curWindow = curWindow + 1
            break
        case 2:
            testStatus = ModuleEnum.STATUS_PASS
            controller.setReportData(ModuleEnum.ModuleKey.MODULE_LED, ModuleEnum.STATUS_PASS)
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
            break
        case 3:
            if (!anyFailed()) {
                failMessage.text = "Button is not selected. Please select any button."
                break
            }
            testStatus = ModuleEnum.STATUS_FAIL
            controller.setReportData(ModuleEnum.ModuleKey.MODULE_LED, ModuleEnum.STATUS_FAIL)
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
            break
        }
    }

    function processPreviousWindow() {
        switch (curWindow) {
        case 0:
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
            break
        case 1:
            curWindow = 0
            controller.stopLEDGlow()
            break
        case 2:
            curWindow = 3
            break
        }
    }

    Text {
        id: instruction1
        objectName: "instruction1"
        x: 20
        y: 20
        font.pixelSize: 12
    }
    Text {
        id: instruction2
        objectName: "instruction2"
        x: 20
        y: 60
        font.pixelSize: 12
    }

    Rectangle {
        id: failPanel
        objectName: "failPanel"
        anchors.fill: parent
        color: "white"
        visible: false
        MouseArea { anchors.fill: parent }
        Text {
            x: 10
            y: 10
            width: parent.width - 20
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            text: "1. Tap the respective button to select the failed LED. Selected button will mark"
                  + " with RED color. To unselect, tap the button again.\n"
                  + "2. Tap \"Done\" button to complete the test."
        }
        Grid {
            x: 20
            y: 80
            columns: 6
            spacing: 10
            Repeater {
                id: failButtons
                model: ["DSS1", "DSS2", "DSS3", "DSS4", "DSS5", "DSS6", "DSS7", "DSS8", "DSS9", "DSS10", "DSS11",
                    "DSS12", "FF1", "FF2", "FF3", "Speaker", "Ringer"]
                LEDFailButton {
                    objectName: "led_" + modelData
                    lable: modelData
                    onSigClicked: {
                        keyLed.recordButton(index)
                        if (keyLed.anyFailed())
                            failMessage.text = ""
                    }
                }
            }
        }
        Text {
            id: failMessage
            objectName: "failMessage"
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 50
            anchors.horizontalCenter: parent.horizontalCenter
            color: "red"
            font.pixelSize: 12
        }
    }
}
