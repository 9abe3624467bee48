import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: usb
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int oneSecTmcounter: 0
    property bool isDoneTest: false
    property bool isUSBDetected: false
    width: 480
    height: 272
    color: "white"

    onVisibleChanged: {
        if (!visible)
            return
        menuHeader.title = "USB Test"
        menuFooter.button1Text = "Start"
        menuFooter.button2Text = "Back"
        menuFooter.button1Visible = true
        menuFooter.button2Visible = true
        menuFooter.button1Enable = true
        menuFooter.button2Enable = true
        result.text = ""
        isDoneTest = false
        isUSBDetected = false
        testStatus = ModuleEnum.STATUS_NOT_TESTED
    }

    function processNextWindow() {
        if (isDoneTest) {
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
            return
        }
        if (oneSecTimer.running)
            return
        oneSecTmcounter = 0
        menuFooter.button1Enable = false
        menuFooter.button2Enable = false
        oneSecTimer.start()
        result.text = "Detecting USB device..."
    }

    function finish(status, shown, reason) {
        testStatus = status
        result.text = shown
        controller.setUsbErrorMsg(reason)
        controller.setReportData(ModuleEnum.ModuleKey.MODULE_USBCONNECTION, testStatus)
        isDoneTest = true
        menuFooter.button1Enable = true
        menuFooter.button2Enable = true
        menuFooter.button2Visible = false
        menuFooter.button1Text = "Done"
    }

    function tick() {
        oneSecTmcounter++
        if (isUSBDetected) {
            if (oneSecTmcounter !== ModuleEnum.USB_PERFORMING_TIMER_SEC)
                return
            oneSecTimer.stop()
            var read = controller.readUSBFileStatus()
            // A failed write keeps the test failed, whatever the read-back.
            if (read === ModuleEnum.USB_FILE_READ_SUCCESS && testStatus !== ModuleEnum.STATUS_FAIL)
                finish(ModuleEnum.STATUS_PASS, "Pass", "")
            else if (read === ModuleEnum.USB_FILE_READ_SUCCESS)
                finish(ModuleEnum.STATUS_FAIL, "Fail - Can't write", "Can't write")
            else if (read === ModuleEnum.USB_FILE_MISMATCH)
                finish(ModuleEnum.STATUS_FAIL, "Fail - File mismatch", "File mismatch")
            else
                finish(ModuleEnum.STATUS_FAIL, "Fail - Can't read", "Can't read")
        } else if (controller.isUsbDetected()) {
            isUSBDetected = true
            oneSecTmcounter = 0
            result.text = "Performing USB test..."
            controller.setUsbErrorMsg("")
            if (!controller.writeUSBFile()) {
                testStatus = ModuleEnum.STATUS_FAIL
                result.text = "Fail - Can't write"
                controller.setUsbErrorMsg("Can't write")
            }
        } else if (oneSecTmcounter >= ModuleEnum.USB_DETECT_TIMER_SEC) {
            oneSecTimer.stop()
            finish(ModuleEnum.STATUS_FAIL, "Fail - USB not detected", "USB not detected")
        } else {
            result.text = "Detecting USB device..."
        }
    }

    Timer {
        id: oneSecTimer
        objectName: "usbTimer"
        interval: 1000
        repeat: true
        onTriggered: usb.tick()
    }

    Text {
        x: 10
        y: menuHeader.height + 10
        font.pixelSize: 12
        text: "1. Connect USB Drive in the USB Port.\n2. Tap \"Start\" button to start the test."
    }
    Text {
        id: result
        objectName: "result"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: menuFooter.height + 10
        color: "red"
        font.pixelSize: 14
    }
}
