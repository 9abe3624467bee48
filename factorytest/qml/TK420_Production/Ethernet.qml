import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum
import "Function.js" as Function

Rectangle {
    id: ethernet
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int lanTestStatus: ModuleEnum.STATUS_NOT_TESTED
    property int pcTestStatus: ModuleEnum.STATUS_NOT_TESTED
    property int curWindow: -1
    property bool isPingDone: false
    property string ipAddress: ""
    property string serverIpAddress: ""
    property string gatewayAddress: ""
    property string subnetMaskAddress: ""
    property string pingMessageText: ""
    width: 480
    height: 252
    color: "white"

    onVisibleChanged: {
        if (visible) {
            pingMessageText = ""
            menuHeader.title = "Ethernet Test"
            isPingDone = false
            curWindow = 0
        } else {
            curWindow = -1
        }
    }
    onCurWindowChanged: if (visible) showWindow()

    function showWindow() {
        addressPanel.visible = curWindow === 0
        pingPanel.visible = curWindow === 1 || curWindow === 2
        if (curWindow === 0) {
            menuFooter.button1Text = "Start"
            menuFooter.button2Text = "Back"
            menuFooter.button1Visible = true
            menuFooter.button2Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
            return
        }
        isPingDone = false
        pingMessageText = ""
        pingResult.text = ""
        ethernet.forceActiveFocus()
        menuFooter.button1Text = "Start"
        menuFooter.button1Visible = true
        menuFooter.button1Enable = true
        menuFooter.button2Visible = false
        if (curWindow === 1) {
            pingTitle.text = "Test-1: LAN Port Test"
            pingText.text = "1. Connect RJ45 cable in the LAN Port\n2. Tap \"Start\" button to start the test."
        } else {
            pingTitle.text = "Test-2: PC Port Test"
            pingText.text = "1. Remove RJ45 cable from the LAN Port, if connected\n"
                    + "2. Connect RJ45 cable in the PC Port\n3. Tap \"Start\" button to start the test."
        }
    }

    function validate() {
        var ip = ipBox.text, mask = maskBox.text, gw = gatewayBox.text, ping = pingBox.text
        if (ip.length === 0) return "IP Address is required"
        if (mask.length === 0) return "Subnet Mask is required"
        if (ping.length === 0) return "PING IP address is required"
        if (!Function.isValidIpAddress(ip)) return "Invalid IP Address"
        if (!Function.isValidIpAddress(mask)) return "Invalid Subnet Mask"
        if (gw.length !== 0 && !Function.isValidIpAddress(gw)) return "Invalid Gateway Address"
        if (!Function.isValidIpAddress(ping)) return "Invalid PING IP Address"
        if (!Function.isValidSubnetAddr(ip, mask)) return "Need a valid Subnet Mask"
        if (Function.isSameAddr(ip, ping)) return "Ip Address and Ping IP Address Cant be same"
        return ""
    }

    function processNextWindow() {
        if (curWindow === 0) {
            pingMessageText = ""
            var message = validate()
            if (message.length !== 0) {
                pingMessageText = message
                return
            }
            ipAddress = ipBox.text
            subnetMaskAddress = maskBox.text
            gatewayAddress = gatewayBox.text
            serverIpAddress = pingBox.text
            reportGenerateModule.ipAddress = ipAddress
            curWindow = 1
            return
        }
        if (isPingDone) {
            if (curWindow === 1)
                curWindow = 2
            else
                main.openModule(ModuleEnum.MODULE_MAIN_MENU)
            return
        }
        menuFooter.button1Enable = false
        pingResult.text = "Processing"
        controller.performPing(ipBox.text, pingBox.text, gatewayBox.text, maskBox.text)
    }

    function processPreviousWindow() {
        if (curWindow === 0)
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
    }

    Connections {
        target: controller
        function onSigPingMessageChanged(message, success) {
            if (ethernet.curWindow !== 1 && ethernet.curWindow !== 2)
                return
            ethernet.isPingDone = true
            menuFooter.button1Enable = true
            menuFooter.button1Text = "Done"
            pingResult.text = success ? "Pass" : "Fail"
            var status = success ? ModuleEnum.STATUS_PASS : ModuleEnum.STATUS_FAIL
            if (ethernet.curWindow === 1) {
                ethernet.lanTestStatus = status
                controller.setReportData(ModuleEnum.ModuleKey.MODULE_ETHERNET_LAN, status)
            } else {
                ethernet.pcTestStatus = status
                controller.setReportData(ModuleEnum.ModuleKey.MODULE_ETHERNET_WAN, status)
            }
            var lan = ethernet.lanTestStatus, pc = ethernet.pcTestStatus
            if (lan === ModuleEnum.STATUS_NOT_TESTED && pc === ModuleEnum.STATUS_NOT_TESTED)
                ethernet.testStatus = ModuleEnum.STATUS_NOT_TESTED
            else if (lan === ModuleEnum.STATUS_NOT_TESTED || pc === ModuleEnum.STATUS_NOT_TESTED)
                ethernet.testStatus = ModuleEnum.STATUS_PARTIAL_TESTED
            else if (lan === ModuleEnum.STATUS_FAIL || pc === ModuleEnum.STATUS_FAIL)
                ethernet.testStatus = ModuleEnum.STATUS_FAIL
            else
                ethernet.testStatus = ModuleEnum.STATUS_PASS
            controller.setReportData(ModuleEnum.ModuleKey.MODULE_ETHERNET, ethernet.testStatus)
        }
    }

    Item {
        id: addressPanel
        anchors.fill: parent
        Text {
            x: 10
            y: 10
            width: parent.width - 20
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            text: "Program Static IP Parameter of the IP-Phone and PING IP Address to send PING request."
        }
        Rectangle {
            id: box
            y: 50
            anchors.horizontalCenter: parent.horizontalCenter
            width: grid.width + 50
            height: grid.height + 10
            color: "white"
            Grid {
                id: grid
                anchors.centerIn: parent
                columns: 2
                spacing: 5
                Text { height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "IP Address" }
                EditBox {
                    id: ipBox
                    objectName: "ipBox"
                    width: 180; editMode: ModuleEnum.EDIT_MODE_IP_ADDRESS; maximumLength: 15
                    text: "192.168.1.16"
                }
                Text { height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Subnet Mask" }
                EditBox {
                    id: maskBox
                    objectName: "maskBox"
                    width: 180; editMode: ModuleEnum.EDIT_MODE_IP_ADDRESS; maximumLength: 15
                    text: "255.255.255.0"
                }
                Text { height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "Gateway" }
                EditBox {
                    id: gatewayBox
                    objectName: "gatewayBox"
                    width: 180; editMode: ModuleEnum.EDIT_MODE_IP_ADDRESS; maximumLength: 15
                }
                Text { height: 26; verticalAlignment: Text.AlignVCenter; font.pixelSize: 12; text: "PING IP Address" }
                EditBox {
                    id: pingBox
                    objectName: "pingBox"
                    width: 180; editMode: ModuleEnum.EDIT_MODE_IP_ADDRESS; maximumLength: 15
                }
            }
        }
        Text {
            objectName: "pingMessage"
            anchors.top: box.bottom
            anchors.topMargin: 5
            anchors.horizontalCenter: parent.horizontalCenter
            color: "red"
            font.pixelSize: 12
            maximumLineCount: 3
            text: ethernet.pingMessageText
        }
    }

    Item {
        id: pingPanel
        anchors.fill: parent
        visible: false
        Text {
            id: pingTitle
            x: 10
            y: 10
            font.pixelSize: 14
            font.underline: true
        }
        Text {
            id: pingText
            x: 10
            anchors.top: pingTitle.bottom
            font.pixelSize: 14
        }
        Text {
            id: pingResult
            objectName: "pingResult"
            anchors.horizontalCenter: parent.horizontalCenter
            y: pingTitle.y + 150
            color: "red"
            font.pixelSize: 14
        }
    }
}
