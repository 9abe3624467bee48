import QtQuick

Item {
    id: dialog
    property string confirmText: "Default"
    property string button1Text: "Cancel"
    property string button2Text: "Ok"
    property bool button2Visible: true
    signal sigButton1Clicked()
    signal sigButton2Clicked()

    width: 480
    height: 272

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.8
        MouseArea { anchors.fill: parent }
    }

    component DialogButton: Rectangle {
        id: dialogButton
        property alias text: label.text
        signal tapped()
        width: 100
        height: 30
        color: area.pressed ? "lightblue" : "lightgrey"
        border.color: "black"
        border.width: 2
        Text {
            id: label
            anchors.centerIn: parent
            font.pixelSize: 14
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: dialogButton.tapped()
        }
    }

    Rectangle {
        id: box
        width: 300
        height: 130
        y: 51
        anchors.horizontalCenter: parent.horizontalCenter
        color: "grey"
        Text {
            objectName: "confirmText"
            anchors.top: parent.top
            anchors.topMargin: 10
            anchors.left: parent.left
            anchors.leftMargin: 5
            anchors.right: parent.right
            anchors.rightMargin: 5
            font.pixelSize: 14
            font.family: "DejavuSansCondensed"
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            horizontalAlignment: Text.AlignHCenter
            text: dialog.confirmText
        }
        Row {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 10
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 20
            DialogButton {
                objectName: "dialogButton1"
                text: dialog.button1Text
                onTapped: dialog.sigButton1Clicked()
            }
            DialogButton {
                objectName: "dialogButton2"
                text: dialog.button2Text
                visible: dialog.button2Visible
                onTapped: dialog.sigButton2Clicked()
            }
        }
    }
}
