import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: lcd
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int currentTest: -1
    property var colourStatus: [0, 0, 0, 0, 0, 0, 0, 0]
    width: 480
    height: 272
    color: "white"

    readonly property var colours: [
        { name: "White", colour: "#ffffff", item: ModuleEnum.ModuleKey.MODULE_LCD_WHITE_COLOR_UNIFORMITY, done: "White Done" },
        { name: "Red", colour: "#ff0000", item: ModuleEnum.ModuleKey.MODULE_LCD_RED_COLOR_UNIFORMITY, done: "Red  Done" },
        { name: "Green", colour: "#00ff00", item: ModuleEnum.ModuleKey.MODULE_LCD_GREEN_COLOR_UNIFORMITY, done: "Green Done" },
        { name: "Blue", colour: "#0000ff", item: ModuleEnum.ModuleKey.MODULE_LCD_BLUE_COLOR_UNIFORMITY, done: "Blue Done" },
        { name: "Cyan", colour: "#00ffff", item: ModuleEnum.ModuleKey.MODULE_LCD_CYAN_COLOR_UNIFORMITY, done: "Cyan Done" },
        { name: "Yellow", colour: "#ffff00", item: ModuleEnum.ModuleKey.MODULE_LCD_YELLOW_COLOR_UNIFORMITY, done: "Yellow Done" },
        { name: "Magenta", colour: "#ff00ff", item: ModuleEnum.ModuleKey.MODULE_LCD_MAGEVA_COLOR_UNIFORMITY, done: "Mageva Done" },
        { name: "Black", colour: "#000000", item: ModuleEnum.ModuleKey.MODULE_LCD_BLACK_COLOR_UNIFORMITY, done: "Black Done" }
    ]

    MouseArea { anchors.fill: parent }

    onVisibleChanged: {
        if (!menuFooter)
            return
        if (visible)
            lcd.forceActiveFocus()
        menuHeader.title = "LCD Test"
        menuFooter.button1Visible = false
        menuFooter.button2Visible = true
        menuFooter.button2Enable = true
        menuFooter.button2Text = "Back"
    }

    function statusText(status) {
        switch (status) {
        case ModuleEnum.STATUS_NOT_TESTED: return "Not Tested"
        case ModuleEnum.STATUS_PARTIAL_TESTED: return "Partial Tested"
        case ModuleEnum.STATUS_PASS: return "Pass"
        default: return "Fail"
        }
    }

    function showColour(index) {
        fill.color = colours[index].colour
        fill.visible = true
        menu.visible = false
        menuHeader.visible = false
        menuFooter.visible = false
        currentTest = colours[index].item
        fill.forceActiveFocus()
    }

    function verdict(status) {
        var index = currentTest - ModuleEnum.ModuleKey.MODULE_LCD_WHITE_COLOR_UNIFORMITY
        verdictDialog.visible = false
        fill.visible = false
        menu.visible = true
        menuHeader.visible = true
        menuFooter.visible = true
        var s = colourStatus.slice()
        s[index] = status
        colourStatus = s
        controller.setReportData(currentTest, status)
        lcd.forceActiveFocus()
    }

    function processPreviousWindow() {
        var tested = 0, failed = false
        for (var i = 0; i < colourStatus.length; i++) {
            if (colourStatus[i] !== ModuleEnum.STATUS_NOT_TESTED)
                tested++
            failed = failed || colourStatus[i] === ModuleEnum.STATUS_FAIL
        }
        if (tested === 0)
            testStatus = ModuleEnum.STATUS_NOT_TESTED
        else if (tested < colourStatus.length)
            testStatus = ModuleEnum.STATUS_PARTIAL_TESTED
        else if (failed)
            testStatus = ModuleEnum.STATUS_FAIL
        else
            testStatus = ModuleEnum.STATUS_PASS
        controller.setReportData(ModuleEnum.ModuleKey.MODULE_LCD, testStatus)
        main.openModule(ModuleEnum.MODULE_MAIN_MENU)
    }

    Keys.onPressed: (event) => {
        event.accepted = true
        var k = event.text.length === 1 ? event.text.charCodeAt(0) - 49 : -1
        if (k >= 0 && k < 8) {
            buttons.itemAt(k).label = colours[k].done
            showColour(k)
        }
    }

    Item {
        id: menu
        anchors.fill: parent
        Text {
            x: 10
            y: 30
            width: parent.width - 20
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            text: "Tap the color button to start the color test. Check any difference color dot in the"
                  + " LCD. Tap on the LCD again to pass or fail the test."
        }
        Grid {
            y: 98
            anchors.horizontalCenter: parent.horizontalCenter
            columns: 4
            spacing: 20
            Repeater {
                id: buttons
                model: 8
                Rectangle {
                    property string label: lcd.colours[index].name
                    objectName: "colour_" + lcd.colours[index].name
                    width: 80
                    height: 32
                    color: lcd.colours[index].colour
                    border.color: "black"
                    Text {
                        anchors.centerIn: parent
                        font.pixelSize: 14
                        color: index === 3 || index === 7 ? "white" : "black"
                        text: parent.label
                    }
                    Text {
                        anchors.top: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        font.pixelSize: 12
                        text: lcd.statusText(lcd.colourStatus[index])
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: lcd.showColour(index)
                    }
                }
            }
        }
    }

    Rectangle {
        id: fill
        objectName: "colourFill"
        anchors.fill: parent
        visible: false
        MouseArea {
            anchors.fill: parent
            onClicked: verdictDialog.visible = true
        }
        Keys.onPressed: (event) => {
            event.accepted = true
            verdictDialog.visible = true
        }
    }

    Dialog {
        id: verdictDialog
        objectName: "verdictDialog"
        visible: false
        confirmText: "If any different color dots is displayed, tap \"Fail\" button, otherwise tap \"Pass\" button."
        button1Text: "Pass"
        button2Text: "Fail"
        onSigButton1Clicked: lcd.verdict(ModuleEnum.STATUS_PASS)
        onSigButton2Clicked: lcd.verdict(ModuleEnum.STATUS_FAIL)
    }
}
