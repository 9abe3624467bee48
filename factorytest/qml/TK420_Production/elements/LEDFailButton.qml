import QtQuick

Rectangle {
    id: button
    property bool isPass: true
    property string lable: ""
    signal sigClicked()

    width: 60
    height: 28
    color: isPass ? "#666666" : "red"
    Text {
        anchors.centerIn: parent
        color: "white"
        font.pixelSize: 12
        text: button.lable
    }
    MouseArea {
        anchors.fill: parent
        onClicked: {
            button.isPass = !button.isPass
            button.sigClicked()
        }
    }
}
