import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: other
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property var checked: [false, false, false, false, false, false, false, false, false, false]
    width: 480
    height: 252
    color: "white"

    onVisibleChanged: {
        if (!visible)
            return
        menuHeader.title = "Other Tests"
        menuFooter.button1Text = "Done"
        menuFooter.button1Enable = true
        menuFooter.button1Visible = true
        menuFooter.button2Visible = false
        if (testStatus === ModuleEnum.STATUS_NOT_TESTED)
            for (var i = 0; i < ModuleEnum.VAEM_MAX; i++)
                controller.setOtherReportData(i, ModuleEnum.STATUS_FAIL)
    }

    function updateTestStatus() {
        var all = true
        for (var i = 0; i < checked.length; i++)
            all = all && checked[i]
        testStatus = all ? ModuleEnum.STATUS_PASS : ModuleEnum.STATUS_FAIL
    }

    Text {
        x: 10
        y: 10
        width: parent.width - 20
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        text: "1. Select the checkbox if respective test is passed. Don't select if test is failed.\n"
              + "2. Tap \"Done\" button or press \"Enter\" key to complete the test"
    }
    Grid {
        x: 0
        y: 50
        columns: 3
        Repeater {
            model: ["1.25 VDC", "1.5 VDC", "2.5 VDC", "3.3 VDC", "5 VDC", "19.8 VDC", "FREQ. 16.384 MHz",
                "FREQ. 25 MHz", "Adapter", "POE"]
            Item {
                objectName: "row_" + index
                width: 160
                height: 36
                Text {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 12
                    color: "#5D5D5D"
                    text: modelData
                }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 5
                    anchors.verticalCenter: parent.verticalCenter
                    source: other.checked[index] ? "Images/CheckBox_Check.png" : "Images/CheckBox_Uncheck.png"
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        var c = other.checked.slice()
                        c[index] = !c[index]
                        other.checked = c
                        controller.setOtherReportData(index, c[index] ? ModuleEnum.STATUS_PASS : ModuleEnum.STATUS_FAIL)
                    }
                }
            }
        }
    }
}
