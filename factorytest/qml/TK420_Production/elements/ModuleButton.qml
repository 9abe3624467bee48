import QtQuick
import "../ModuleEnum.js" as ModuleEnum

Rectangle {
    id: button
    property string mainText: ""
    property string statusText: "Not Tested"
    property int moduleStatus: ModuleEnum.STATUS_NOT_TESTED
    property int moduleId: ModuleEnum.MODULE_MAIN_MENU
    property color statusColor: "#666666"
    signal sigClicked()

    width: 120
    height: 32
    color: area.pressed ? "#d35a00" : statusColor

    onModuleStatusChanged: {
        switch (moduleStatus) {
        case ModuleEnum.STATUS_NOT_TESTED: statusColor = "#666666"; statusText = "Not Tested"; break
        case ModuleEnum.STATUS_PARTIAL_TESTED: statusColor = "#666666"; statusText = "Partial Tested"; break
        case ModuleEnum.STATUS_FAIL: statusColor = "red"; statusText = "Fail"; break
        case ModuleEnum.STATUS_PASS: statusColor = "green"; statusText = "Pass"; break
        default: statusColor = "#d35a00"; statusText = "Error"; break
        }
    }

    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 14
        text: button.mainText
    }
    Text {
        objectName: "status"
        anchors.top: parent.bottom
        anchors.topMargin: 2
        anchors.horizontalCenter: parent.horizontalCenter
        font.pixelSize: 12
        text: button.statusText
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: button.sigClicked()
    }
}
