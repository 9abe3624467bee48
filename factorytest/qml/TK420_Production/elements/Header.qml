import QtQuick

Rectangle {
    property string title: ""
    width: 480
    height: 20
    color: "lightgrey"
    Text {
        objectName: "headerTitle"
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        height: 15
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 13
        text: parent.title
    }
}
