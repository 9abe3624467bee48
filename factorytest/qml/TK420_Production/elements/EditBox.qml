import QtQuick
import "../ModuleEnum.js" as ModuleEnum
import "../Function.js" as Function

Rectangle {
    id: editBox
    property alias text: input.text
    property string placeHolderText: ""
    property alias inputFocus: input.focus
    property alias inputActiveFocus: input.activeFocus
    property int editMode: ModuleEnum.EDIT_MODE_NUM
    property int maximumLength: 160
    property int keyCounter: 0
    property var previousChar: "invalid"
    property alias curPos: input.cursorPosition
    property string actualText: ""
    signal sigKeyPressed(var event)

    width: 220
    height: 26
    color: "white"
    border.width: 2
    border.color: input.activeFocus ? "#d35a00" : "grey"

    function setAlphaNumPwd(pwd) {
        actualText = pwd
        input.text = "*".repeat(pwd.length)
    }

    // Ends a multi-tap character: a masked field shows stars only.
    function stopMultiTap() {
        tapTimer.stop()
        if (editMode === ModuleEnum.EDIT_MODE_PW_ALPHA_NUM) {
            var pos = input.cursorPosition
            input.text = "*".repeat(input.text.length)
            input.cursorPosition = pos
        }
    }

    function multiTap(key) {
        var replace = false
        if (tapTimer.running && key === previousChar) {
            keyCounter = (keyCounter + 1) % Function.alphaNumEntry(key)
            replace = true
        } else {
            if (input.text.length >= maximumLength) {
                stopMultiTap()
                return
            }
            keyCounter = 0
        }
        tapTimer.restart()
        var ch = Function.alphaNumCharacter(key, keyCounter)
        var pos = input.cursorPosition
        var at = replace ? pos - 1 : pos
        input.text = input.text.slice(0, at) + ch + input.text.slice(replace ? pos : at)
        input.cursorPosition = at + 1
        if (editMode === ModuleEnum.EDIT_MODE_PW_ALPHA_NUM)
            actualText = actualText.slice(0, at) + ch + actualText.slice(replace ? pos : at)
        previousChar = key
    }

    Timer {
        id: tapTimer
        objectName: "multiTapTimer"
        interval: 1000
        onTriggered: editBox.stopMultiTap()
    }

    MouseArea {
        anchors.fill: parent
        onPressed: input.forceActiveFocus()
    }

    TextInput {
        id: input
        objectName: "input"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.right: backspace.left
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 14
        color: "black"
        clip: true
        maximumLength: editBox.maximumLength
        echoMode: editBox.editMode === ModuleEnum.EDIT_MODE_PW_NUM ? TextInput.Password : TextInput.Normal
        onActiveFocusChanged: {
            if (tapTimer.running)
                editBox.stopMultiTap()
            if (activeFocus)
                cursorPosition = text.length
        }
        Keys.onPressed: (event) => {
            editBox.sigKeyPressed(event)
            var key = Function.dtmfKey(event.text)
            if (key < 0) {
                if (tapTimer.running)
                    editBox.stopMultiTap()
                if (event.key === Qt.Key_Backspace && editBox.editMode === ModuleEnum.EDIT_MODE_PW_ALPHA_NUM
                        && cursorPosition > 0)
                    editBox.actualText = editBox.actualText.slice(0, cursorPosition - 1)
                            + editBox.actualText.slice(cursorPosition)
                return
            }
            switch (editBox.editMode) {
            case ModuleEnum.EDIT_MODE_PURE_NUM:
                if (key >= Function.DTMF_KEY_STAR)
                    event.accepted = true
                break
            case ModuleEnum.EDIT_MODE_IP_ADDRESS:
                if (key === Function.DTMF_KEY_STAR) {
                    if (text.length < editBox.maximumLength) {
                        var pos = cursorPosition
                        text = text.slice(0, pos) + "." + text.slice(pos)
                        cursorPosition = pos + 1
                    }
                    event.accepted = true
                } else if (key === Function.DTMF_KEY_HASH) {
                    event.accepted = true
                }
                break
            case ModuleEnum.EDIT_MODE_ALPHA_NUM:
            case ModuleEnum.EDIT_MODE_PW_ALPHA_NUM:
                event.accepted = true
                editBox.multiTap(key)
                break
            default:
                break
            }
        }
    }

    Text {
        anchors.left: input.left
        anchors.right: backspace.left
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 14
        color: "grey"
        elide: Text.ElideRight
        text: editBox.placeHolderText
        visible: input.text.length === 0
    }

    Image {
        id: backspace
        objectName: "backspace"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        fillMode: Image.PreserveAspectFit
        visible: input.text.length > 0 && input.activeFocus
        source: backspaceArea.pressed ? "../Images/Backspace_Press.png" : "../Images/Backspace_Normal.png"
        MouseArea {
            id: backspaceArea
            anchors.fill: parent
            onClicked: controller.sendBackSpaceKey()
            onPressAndHold: {
                input.text = ""
                editBox.actualText = ""
            }
        }
    }
}
