import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: main
    width: 480
    height: 272
    color: "white"
    focus: true
    property int openedMenu: ModuleEnum.MODULE_MAIN_MENU

    function screenOf(moduleId) {
        switch (moduleId) {
        case ModuleEnum.MODULE_LED: return keyLedModule
        case ModuleEnum.MODULE_KEY: return keyDetectionModule
        case ModuleEnum.MODULE_BACKLIGHT: return backLightModule
        case ModuleEnum.MODULE_LCD: return lcdModule
        case ModuleEnum.MODULE_AUDIO: return speechControlModule
        case ModuleEnum.MODULE_ETHERNET: return ethernetModule
        case ModuleEnum.MODULE_USB: return usbModule
        case ModuleEnum.MODULE_OTHER: return otherTestModule
        case ModuleEnum.MODULE_REPORT: return reportGenerateModule
        default: return mainMenu
        }
    }

    function openModule(moduleId) {
        console.log("opening module " + moduleId)
        closeModule(openedMenu)
        openedMenu = moduleId
        var screen = screenOf(moduleId)
        if (moduleId !== ModuleEnum.MODULE_MAIN_MENU)
            mainMenu.visible = false
        screen.visible = true
        screen.forceActiveFocus()
    }

    function closeModule(moduleId) {
        var screen = screenOf(moduleId)
        if (moduleId === ModuleEnum.MODULE_MAIN_MENU)
            mainMenu.visible = true
        else
            screen.visible = false
    }

    Header {
        id: menuHeader
        objectName: "menuHeader"
        title: "Menu"
    }

    Item {
        id: mainMenu
        objectName: "mainMenu"
        y: menuHeader.height
        width: 480
        height: 272 - menuHeader.height
        visible: false
        readonly property var screens: [keyLedModule, keyDetectionModule, backLightModule, lcdModule,
            speechControlModule, ethernetModule, usbModule, otherTestModule]
        readonly property bool anyResult: {
            for (var i = 0; i < screens.length; i++)
                if (screens[i].testStatus !== ModuleEnum.STATUS_NOT_TESTED)
                    return true
            return false
        }
        onAnyResultChanged: if (visible) menuFooter.button1Enable = anyResult
        onVisibleChanged: {
            if (visible) {
                menuHeader.title = "Menu"
                menuHeader.visible = true
                menuFooter.visible = true
                menuFooter.button1Visible = true
                menuFooter.button2Visible = true
                menuFooter.button1Text = "Generate Report"
                menuFooter.button2Text = "Exit"
                menuFooter.button2Enable = true
                menuFooter.button1Enable = anyResult
            } else {
                menuFooter.button1Enable = true
            }
        }
        Grid {
            x: 30
            y: 20
            columns: 3
            columnSpacing: 30
            rowSpacing: 30
            Repeater {
                model: [
                    ["LED Test", ModuleEnum.MODULE_LED], ["Key Test", ModuleEnum.MODULE_KEY],
                    ["Backlight Test", ModuleEnum.MODULE_BACKLIGHT], ["LCD Test", ModuleEnum.MODULE_LCD],
                    ["Audio Test", ModuleEnum.MODULE_AUDIO], ["Ethernet Test", ModuleEnum.MODULE_ETHERNET],
                    ["USB Test", ModuleEnum.MODULE_USB], ["Other Test", ModuleEnum.MODULE_OTHER]
                ]
                ModuleButton {
                    objectName: "menuButton" + modelData[1]
                    mainText: modelData[0]
                    moduleId: modelData[1]
                    moduleStatus: mainMenu.screens[index].testStatus
                    onSigClicked: main.openModule(moduleId)
                }
            }
        }
    }

    KeyLed { id: keyLedModule; objectName: "keyLed"; y: menuHeader.height; visible: false }
    KeyDetection { id: keyDetectionModule; objectName: "keyDetection"; y: menuHeader.height; visible: false }
    BackLight { id: backLightModule; objectName: "backLight"; y: menuHeader.height; visible: false }
    LCDModule { id: lcdModule; objectName: "lcd"; visible: false }
    Ethernet { id: ethernetModule; objectName: "ethernet"; y: menuHeader.height; visible: false }
    ReportGenerate { id: reportGenerateModule; objectName: "reportGenerate"; y: menuHeader.height; visible: false }
    SpeechControl { id: speechControlModule; objectName: "speechControl"; visible: false }
    USBConn { id: usbModule; objectName: "usbConn"; visible: false }
    OtherTest { id: otherTestModule; objectName: "otherTest"; y: menuHeader.height; visible: false }

    Dialog {
        id: exitDialog
        objectName: "exitDialog"
        // Over the footer: nothing behind it takes a tap while it is up.
        z: 1
        visible: false
        confirmText: "Are you sure you want to exit from\ntest tool?"
        button1Text: "Yes"
        button2Text: "No"
        onSigButton1Clicked: controller.rebootSystem()
        onSigButton2Clicked: {
            exitDialog.visible = false
            mainMenu.forceActiveFocus()
        }
    }

    Footer {
        id: menuFooter
        objectName: "menuFooter"
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        onSigButton1Clicked: {
            switch (main.openedMenu) {
            case ModuleEnum.MODULE_MAIN_MENU: main.openModule(ModuleEnum.MODULE_REPORT); break
            case ModuleEnum.MODULE_LED: keyLedModule.processNextWindow(); break
            case ModuleEnum.MODULE_KEY: keyDetectionModule.processNextWindow(); break
            case ModuleEnum.MODULE_BACKLIGHT:
                backLightModule.testStatus = ModuleEnum.STATUS_PASS
                controller.setReportData(ModuleEnum.ModuleKey.MODULE_LCD_BACKLIGHT, ModuleEnum.STATUS_PASS)
                main.openModule(ModuleEnum.MODULE_MAIN_MENU)
                break
            case ModuleEnum.MODULE_LCD: break
            case ModuleEnum.MODULE_AUDIO: speechControlModule.updateCurrentTestStatus(ModuleEnum.STATUS_PASS); break
            case ModuleEnum.MODULE_ETHERNET: ethernetModule.processNextWindow(); break
            case ModuleEnum.MODULE_USB: usbModule.processNextWindow(); break
            case ModuleEnum.MODULE_OTHER:
                otherTestModule.updateTestStatus()
                main.openModule(ModuleEnum.MODULE_MAIN_MENU)
                break
            case ModuleEnum.MODULE_REPORT: reportGenerateModule.validateData(); break
            }
        }
        onSigButton2Clicked: {
            switch (main.openedMenu) {
            case ModuleEnum.MODULE_MAIN_MENU: exitDialog.visible = true; break
            case ModuleEnum.MODULE_LED: keyLedModule.processPreviousWindow(); break
            case ModuleEnum.MODULE_KEY: keyDetectionModule.processPreviousWindow(); break
            case ModuleEnum.MODULE_BACKLIGHT:
                backLightModule.testStatus = ModuleEnum.STATUS_FAIL
                controller.setReportData(ModuleEnum.ModuleKey.MODULE_LCD_BACKLIGHT, ModuleEnum.STATUS_FAIL)
                main.openModule(ModuleEnum.MODULE_MAIN_MENU)
                break
            case ModuleEnum.MODULE_LCD: lcdModule.processPreviousWindow(); break
            case ModuleEnum.MODULE_AUDIO: speechControlModule.updateCurrentTestStatus(ModuleEnum.STATUS_FAIL); break
            case ModuleEnum.MODULE_ETHERNET: ethernetModule.processPreviousWindow(); break
            case ModuleEnum.MODULE_USB: main.openModule(ModuleEnum.MODULE_MAIN_MENU); break
            case ModuleEnum.MODULE_OTHER:
                otherTestModule.updateTestStatus()
                main.openModule(ModuleEnum.MODULE_MAIN_MENU)
                break
            case ModuleEnum.MODULE_REPORT: main.openModule(ModuleEnum.MODULE_MAIN_MENU); break
            }
        }
    }

    Component.onCompleted: openModule(ModuleEnum.MODULE_MAIN_MENU)
}
