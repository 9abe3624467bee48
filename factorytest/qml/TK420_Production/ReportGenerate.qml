import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: report
    property string ipAddress: ""
    width: 480
    height: 252
    color: "white"

    onVisibleChanged: {
        if (!visible)
            return
        menuHeader.title = "Generate Report"
        menuFooter.button1Text = "Generate"
        menuFooter.button2Text = "Back"
        menuFooter.button1Visible = true
        menuFooter.button2Visible = true
        menuFooter.button1Enable = true
        menuFooter.button2Enable = true
        result.text = ""
    }

    // Each digit within its range; a missing digit passes.
    function isValidDate(d) {
        if (d.length > 0 && d[0] > "3") return false
        if (d.length > 1 && d[1] > (d[0] === "3" ? "1" : "9")) return false
        if (d.length > 2 && d[2] > "1") return false
        if (d.length > 3 && d[3] > (d[2] === "0" ? "9" : "2")) return false
        for (var i = 4; i < d.length && i < 8; i++)
            if (d[i] > "9") return false
        return true
    }
    function isValidTime(t) {
        var limits = ["5", "9", "5", "9"]
        for (var i = 0; i < t.length && i < 4; i++)
            if (t[i] > limits[i]) return false
        return true
    }

    function check() {
        if (nameBox.text.length === 0) return "Employee Name is required"
        if (idBox.text.length === 0) return "Employee ID is required"
        if (dateBox.text.length === 0) return "Date is required"
        if (!isValidDate(dateBox.text)) return "Invalid Date"
        if (timeBox.text.length === 0) return "Time is required"
        if (!isValidTime(timeBox.text)) return "Invalid Time "
        if (serialBox.text.length === 0) return "Serial Number is required"
        if (cpuBox.text.length === 0) return "CPU - Hardware Design is required"
        if (keyboardBox.text.length === 0) return "Keyboard Hardware Design is required"
        return ""
    }

    function validateData() {
        result.text = ""
        var message = check()
        if (message.length !== 0) {
            result.text = message
        } else {
            result.text = "Generating report..."
            menuFooter.button1Enable = false
            menuFooter.button2Enable = false
            var ok = controller.sendReportData(nameBox.text, idBox.text, dateBox.text, timeBox.text, serialBox.text,
                                               cpuBox.text, keyboardBox.text)
            result.text = ok ? "Report Generated" : "Failed to Generate report"
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
        }
        view.contentY = 238
    }

    Flickable {
        id: view
        objectName: "reportView"
        width: 480
        height: parent.height - 40
        contentWidth: 480
        contentHeight: 450
        flickableDirection: Flickable.VerticalFlick
        clip: true

        Text {
            x: 10
            y: 10
            width: parent.width - 20
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            text: "Connect RJ45 cable in LAN port. Program below parameters and then tap \"Send\""
                  + " button to send the report."
        }
        Text { id: sysTitle; x: 10; y: 50; font.pixelSize: 12; font.underline: true; text: "System Information" }
        Repeater {
            model: [
                ["Product Name", "DORVAN TK420"],
                ["Software Version", controller.getSoftwareVersion()],
                ["Kernal Date", controller.getKernalDate()],
                ["MAC Address", controller.getMACAddress()]
            ]
            Item {
                y: 76 + index * 30
                width: 480
                height: 28
                Text { x: 15; width: 245; height: 28; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: modelData[0] }
                Rectangle {
                    x: 260
                    width: 180
                    height: 26
                    color: "lightgrey"
                    Text { x: 10; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: 12; text: modelData[1] }
                }
            }
        }
        Text { id: testTitle; x: 10; y: 196; font.pixelSize: 12; font.underline: true; text: "Test Perform by" }
        Item {
            id: row1
            y: testTitle.y + testTitle.height + 10
            width: 480
            height: 28
            Text { x: 15; width: 55; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Name" }
            EditBox {
                id: nameBox; objectName: "nameBox"
                x: 70; width: 160; editMode: ModuleEnum.EDIT_MODE_ALPHA_NUM; maximumLength: 16
            }
            Text { anchors.right: idBox.left; anchors.rightMargin: 5; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "ID" }
            EditBox {
                id: idBox; objectName: "idBox"
                x: 290; width: 150; editMode: ModuleEnum.EDIT_MODE_PURE_NUM; maximumLength: 6
            }
        }
        Item {
            id: row2
            y: row1.y + row1.height + 10
            width: 480
            height: 28
            Text { x: 15; width: 55; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Date" }
            EditBox {
                id: dateBox; objectName: "dateBox"
                x: 70; width: 130; editMode: ModuleEnum.EDIT_MODE_PURE_NUM; maximumLength: 8
                placeHolderText: "DDMMYYYY"
                onCurPosChanged: if (curPos === 8) timeBox.inputFocus = true
            }
            Text { anchors.right: timeBox.left; anchors.rightMargin: 5; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Time" }
            EditBox {
                id: timeBox; objectName: "timeBox"
                x: 290; width: 100; editMode: ModuleEnum.EDIT_MODE_PURE_NUM; maximumLength: 4
                placeHolderText: "HHMM"
                onCurPosChanged: if (curPos === 4) serialBox.inputFocus = true
            }
        }
        Text { id: specTitle; x: 10; y: row2.y + row2.height + 5; font.pixelSize: 12; font.underline: true; text: "Specifications" }
        Column {
            y: specTitle.y + specTitle.height + 5
            spacing: 5
            Item {
                width: 480; height: 28
                Text { x: 15; width: 245; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Serial Number" }
                EditBox { id: serialBox; objectName: "serialBox"; x: 260; width: 180; editMode: ModuleEnum.EDIT_MODE_ALPHA_NUM; maximumLength: 16 }
            }
            Item {
                width: 480; height: 28
                Text { x: 15; width: 245; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "CPU - Hardware Design" }
                EditBox { id: cpuBox; objectName: "cpuBox"; x: 260; width: 180; editMode: ModuleEnum.EDIT_MODE_ALPHA_NUM; maximumLength: 16 }
            }
            Item {
                id: lastRow
                width: 480; height: 28
                Text { x: 15; width: 245; height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Keyboard Hardware Design" }
                EditBox { id: keyboardBox; objectName: "keyboardBox"; x: 260; width: 180; editMode: ModuleEnum.EDIT_MODE_ALPHA_NUM; maximumLength: 16 }
            }
        }
        Text {
            id: result
            objectName: "reportResult"
            width: 480
            y: specTitle.y + specTitle.height + 5 + 3 * 28 + 2 * 5 + 10
            horizontalAlignment: Text.AlignHCenter
            color: "red"
            font.pixelSize: 14
        }
    }
}
