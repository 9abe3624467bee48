import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: keyDetection
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int hookKeyStatus: ModuleEnum.STATUS_NOT_TESTED
    property int nonHookKeyStatus: ModuleEnum.STATUS_NOT_TESTED
    property int onHookCount: 0
    property int offHookCount: 0
    property int curWindow: -1
    // One flag per KeyPadKeys entry: pressed in this run.
    property var detected: []
    width: 480
    height: 252
    color: "white"

    onVisibleChanged: {
        menuHeader.title = "Key Test"
        curWindow = visible ? 0 : -1
    }
    onCurWindowChanged: if (visible) showWindow()

    function statusText(status) {
        switch (status) {
        case ModuleEnum.STATUS_PARTIAL_TESTED: return "Partial Tested"
        case ModuleEnum.STATUS_FAIL: return "Fail"
        case ModuleEnum.STATUS_PASS: return "Pass"
        default: return "Not Tested"
        }
    }

    function showWindow() {
        choicePanel.visible = curWindow === 0
        keysPanel.visible = curWindow === 1
        hookPanel.visible = curWindow === 2
        switch (curWindow) {
        case 0:
            menuHeader.title = "Key Test"
            menuFooter.button1Visible = false
            menuFooter.button2Visible = true
            menuFooter.button2Enable = true
            menuFooter.button2Text = "Back"
            break
        case 1:
            var none = []
            for (var i = 0; i < ModuleEnum.KEY_MAX; i++) {
                none.push(false)
                controller.setKeyReportData(i, ModuleEnum.STATUS_FAIL)
            }
            detected = none
            nonHookKeyStatus = ModuleEnum.STATUS_FAIL
            updateOverall()
            menuHeader.title = "Keypad, DSS and Feature keys"
            menuFooter.button1Text = "Done"
            menuFooter.button1Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Visible = false
            controller.startKeyTest()
            break
        case 2:
            onHookCount = 0
            offHookCount = 0
            menuHeader.title = "Hook switch"
            menuFooter.button1Text = "Done"
            menuFooter.button1Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Visible = false
            break
        }
        keyDetection.forceActiveFocus()
    }

    function updateOverall() {
        if (hookKeyStatus === ModuleEnum.STATUS_NOT_TESTED && nonHookKeyStatus === ModuleEnum.STATUS_NOT_TESTED)
            testStatus = ModuleEnum.STATUS_NOT_TESTED
        else if (hookKeyStatus === ModuleEnum.STATUS_NOT_TESTED || nonHookKeyStatus === ModuleEnum.STATUS_NOT_TESTED)
            testStatus = ModuleEnum.STATUS_PARTIAL_TESTED
        else if (hookKeyStatus === ModuleEnum.STATUS_FAIL || nonHookKeyStatus === ModuleEnum.STATUS_FAIL)
            testStatus = ModuleEnum.STATUS_FAIL
        else
            testStatus = ModuleEnum.STATUS_PASS
        controller.setReportData(ModuleEnum.ModuleKey.MODULE_KEY, testStatus)
    }

    function endKeys() {
        var all = true
        for (var i = 0; i < ModuleEnum.KEY_MAX; i++)
            all = all && detected[i] === true
        nonHookKeyStatus = all ? ModuleEnum.STATUS_PASS : ModuleEnum.STATUS_FAIL
        updateOverall()
        controller.stopKeyTest()
        controller.setReportData(ModuleEnum.ModuleKey.MODULE_KEY_KEYPAD_KEY, nonHookKeyStatus)
        curWindow = 0
    }

    function endHook() {
        hookKeyStatus = onHookCount === 3 && offHookCount === 3 ? ModuleEnum.STATUS_PASS : ModuleEnum.STATUS_FAIL
        updateOverall()
        controller.setReportData(ModuleEnum.ModuleKey.MODULE_KEY_HOOK, hookKeyStatus)
        curWindow = 0
    }

    function processNextWindow() {
        if (curWindow === 1)
            endKeys()
        else if (curWindow === 2)
            endHook()
    }

    function processPreviousWindow() {
        if (curWindow === 0)
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
    }

    // KeyPadKeys entry of a key event, -1 for none.
    function keyIndex(event) {
        var t = event.text
        if (t.length === 1 && t >= "1" && t <= "9")
            return t.charCodeAt(0) - 49
        if (event.key === Qt.Key_Asterisk || t === "*")
            return ModuleEnum.KEY_STAR
        if (t === "0")
            return ModuleEnum.KEY_0
        if (event.key === Qt.Key_NumberSign || t === "#")
            return ModuleEnum.KEY_HASH
        if (event.key >= Qt.Key_F1 && event.key <= Qt.Key_F18)
            return ModuleEnum.KEY_DSS1 + event.key - Qt.Key_F1
        if (event.key === Qt.Key_VolumeDown)
            return ModuleEnum.KEY_VOL_MINUS
        if (event.key === Qt.Key_F19)
            return ModuleEnum.KEY_DSS19
        if (event.key === Qt.Key_VolumeUp)
            return ModuleEnum.KEY_VOL_PLUS
        return -1
    }

    Keys.onPressed: (event) => {
        event.accepted = true
        if (event.isAutoRepeat)
            return
        if (curWindow === 1) {
            var k = keyIndex(event)
            if (k >= 0 && !detected[k]) {
                var d = detected.slice()
                d[k] = true
                detected = d
                controller.setKeyReportData(k, ModuleEnum.STATUS_PASS)
            }
        } else if (curWindow === 2 && event.key === Qt.Key_F20) {
            if (onHookCount === offHookCount)
                offHookCount++
            else {
                endHook()
                return
            }
            if (onHookCount > 3)
                endHook()
        }
    }
    Keys.onReleased: (event) => {
        if (curWindow !== 2)
            return
        event.accepted = true
        if (event.key !== Qt.Key_F20 || event.isAutoRepeat)
            return
        if (offHookCount > onHookCount)
            onHookCount++
        if (onHookCount >= 3)
            endHook()
    }

    component StartRow: Item {
        id: row
        property alias label: labelText.text
        property int status: ModuleEnum.STATUS_NOT_TESTED
        signal start()
        width: 480
        height: 32
        Text {
            id: labelText
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 14
        }
        Rectangle {
            id: startButton
            objectName: row.objectName + "Button"
            x: 290
            width: 80
            height: 32
            color: startArea.pressed ? "#d35a00" : "#666666"
            Text {
                anchors.centerIn: parent
                color: "white"
                font.pixelSize: 14
                text: "Start"
            }
            MouseArea {
                id: startArea
                anchors.fill: parent
                onClicked: row.start()
            }
        }
        Text {
            anchors.left: startButton.right
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 12
            text: keyDetection.statusText(row.status)
        }
    }

    Item {
        id: choicePanel
        anchors.fill: parent
        Text {
            x: 10
            y: 20
            font.pixelSize: 12
            text: "Tap \"Start\" button to start the Test"
        }
        Column {
            y: 50
            spacing: 10
            StartRow {
                objectName: "keysStart"
                label: "Keypad, DSS and Feature keys"
                status: keyDetection.nonHookKeyStatus
                onStart: keyDetection.curWindow = 1
            }
            StartRow {
                objectName: "hookStart"
                label: "Hook key"
                status: keyDetection.hookKeyStatus
                onStart: keyDetection.curWindow = 2
            }
        }
    }

    component KeySquare: Rectangle {
        property string label: ""
        property int key: 0
        width: 50
        height: 20
        color: keyDetection.detected[key] === true ? "green" : "#666666"
        Text {
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 11
            text: parent.label
        }
    }

    Item {
        id: keysPanel
        anchors.fill: parent
        visible: false
        Text {
            x: 10
            y: 10
            font.pixelSize: 12
            text: "Press key one-by-one. Tap \"Done\" button to complete the test"
        }
        Grid {
            x: 10
            y: 40
            columns: 3
            spacing: 2
            Repeater {
                model: 6
                KeySquare { label: "FF" + (index + 1); key: ModuleEnum.KEY_DSS13 + index }
            }
        }
        Grid {
            x: 10
            y: 105
            columns: 3
            spacing: 2
            KeySquare { label: "-"; key: ModuleEnum.KEY_VOL_MINUS }
            KeySquare { label: "Speaker"; key: ModuleEnum.KEY_DSS19 }
            KeySquare { label: "+"; key: ModuleEnum.KEY_VOL_PLUS }
        }
        Grid {
            anchors.right: parent.right
            anchors.rightMargin: 140
            y: 30
            columns: 3
            spacing: 1
            Repeater {
                model: ["1", "2", "3", "4", "5", "6", "7", "8", "9", "*", "0", "#"]
                KeySquare { height: 32; label: modelData; key: index }
            }
        }
        Column {
            anchors.right: parent.right
            anchors.rightMargin: 70
            y: 30
            spacing: 2
            Repeater {
                model: 6
                KeySquare { label: "DSS " + (index + 1); key: ModuleEnum.KEY_DSS1 + index }
            }
        }
        Column {
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 30
            spacing: 2
            Repeater {
                model: 6
                KeySquare { label: "DSS " + (index + 7); key: ModuleEnum.KEY_DSS1 + 6 + index }
            }
        }
        Row {
            id: notDetectedLegend
            x: 10
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 60
            spacing: 5
            Rectangle { width: 10; height: 10; color: "#666666"; anchors.verticalCenter: parent.verticalCenter }
            Text { font.pixelSize: 12; text: "Not pressed or not detected key" }
        }
        Row {
            x: notDetectedLegend.x + notDetectedLegend.width + 25
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 60
            spacing: 5
            Rectangle { width: 10; height: 10; color: "green"; anchors.verticalCenter: parent.verticalCenter }
            Text { font.pixelSize: 12; text: "Detected key" }
        }
    }

    Item {
        id: hookPanel
        anchors.fill: parent
        visible: false
        Text {
            x: 10
            y: 10
            width: parent.width - 20
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            text: "1. Go Off-Hook and then On-Hook from the Hook switch. Perform this test 3 times.\n"
                  + "2. Tap \"Done\" button to complete the test if Hook switch not work properly."
                  + " Tapping on \"Done\" button will mark this test as \"Fail\"."
        }
        Text {
            objectName: "offHookText"
            x: 10
            y: 80
            font.pixelSize: 14
            text: "Off Hook detected: " + keyDetection.offHookCount
        }
        Text {
            objectName: "onHookText"
            x: 10
            y: 100
            font.pixelSize: 14
            text: "On Hook detected: " + keyDetection.onHookCount
        }
    }
}
