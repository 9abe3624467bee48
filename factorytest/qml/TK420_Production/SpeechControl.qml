import QtQuick
import "elements"
import "ModuleEnum.js" as ModuleEnum

Rectangle {
    id: speech
    property int testStatus: ModuleEnum.STATUS_NOT_TESTED
    property int currentMediaTest: -1
    property int currentMediaTestStatus: ModuleEnum.STATUS_NOT_TESTED
    width: 480
    height: 272
    color: "white"

    readonly property string tail: " Tap \"Pass\" or \"Fail\" button. If speech does not come on Speaker, tap \"Fail\"\n"
                                   + "     button, otherwise tap \"Pass\" button."
    readonly property var steps: [
        { title: "Test - 1 : Handsfree - Speaker and MIC test",
          text: "1. Speak in Handsfree - MIC and check speech on Handsfree - Speaker.\n2." + tail,
          path: ModuleEnum.MEDIA_SPEAKER, item: ModuleEnum.ModuleKey.MODULE_HANDSFREE_SPEAKER_AND_MIC },
        { title: "Test - 2 : Handset - Speaker and MIC test",
          text: "1. Speak in Handset - MIC and check speech on Handset - Speaker.\n2." + tail,
          path: ModuleEnum.MEDIA_HANDSET, item: ModuleEnum.ModuleKey.MODULE_HANDSET_SPEAKER_AND_MIC },
        { title: "Test - 3 : Audio Jack - Speaker and MIC test",
          text: "1. Connect 3.5mm Audio Jack in the connector.\n2. Speak in Audio Jack - "
                + "MIC and check speech on Audio Jack - Speaker.\n3." + tail,
          path: ModuleEnum.MEDIA_HEADSET, item: ModuleEnum.ModuleKey.MODULE_AUDIOJACK_SPEAKER_AND_MIC },
        { title: "Test - 4 : Headset - Speaker and MIC test",
          text: "1. Remove Audio Jack first, if connected.\n2. Connect Headset in RJ12 connector.\n"
                + "3. Speak in Headset - MIC and check speech on Headset - Speaker.\n4." + tail,
          path: ModuleEnum.MEDIA_HEADSET, item: ModuleEnum.ModuleKey.MODULE_HEADSET_SPEAKER_AND_MIC }
    ]

    onVisibleChanged: {
        if (visible) {
            menuHeader.title = "Audio Test"
            menuFooter.button1Text = "Pass"
            menuFooter.button2Text = "Fail"
            menuFooter.button1Visible = true
            menuFooter.button2Visible = true
            menuFooter.button1Enable = true
            menuFooter.button2Enable = true
            testStatus = ModuleEnum.STATUS_NOT_TESTED
            currentMediaTest = ModuleEnum.MEDIA_TEST_SPEAKER
        } else {
            currentMediaTest = -1
        }
    }

    onCurrentMediaTestChanged: {
        if (currentMediaTest < 0) {
            controller.stopSpeechPath()
            controller.setReportData(ModuleEnum.ModuleKey.MODULE_AUDIO_TEST, testStatus)
            return
        }
        var step = steps[currentMediaTest]
        stepTitle.text = step.title
        stepText.text = step.text
        if (currentMediaTest > 0)
            controller.stopSpeechPath()
        controller.startSpeechPath(step.path)
    }

    function updateCurrentTestStatus(status) {
        if (currentMediaTest < 0)
            return
        currentMediaTestStatus = status
        controller.setReportData(steps[currentMediaTest].item, status)
        testStatus = status === ModuleEnum.STATUS_FAIL || testStatus === ModuleEnum.STATUS_FAIL
                ? ModuleEnum.STATUS_FAIL : ModuleEnum.STATUS_PASS
        if (currentMediaTest < ModuleEnum.MEDIA_TEST_HEADSET)
            currentMediaTest++
        else
            main.openModule(ModuleEnum.MODULE_MAIN_MENU)
    }

    Text {
        id: stepTitle
        objectName: "stepTitle"
        x: 10
        y: menuHeader.height + 10
        font.pixelSize: 12
        font.underline: true
    }
    Text {
        id: stepText
        objectName: "stepText"
        x: 10
        anchors.top: stepTitle.bottom
        anchors.topMargin: 10
        font.pixelSize: 12
    }
}
