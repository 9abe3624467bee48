import QtQuick

Rectangle {
    id: footer
    property string button1Text: "Cancel"
    property string button2Text: "Ok"
    property bool button1Visible: true
    property bool button2Visible: true
    property bool button1Enable: true
    property bool button2Enable: true
    signal sigButton1Clicked()
    signal sigButton2Clicked()

    width: 480
    height: 40
    color: "lightgrey"

    component FooterButton: Rectangle {
        id: button
        property alias text: label.text
        signal tapped()
        width: 120
        height: 32
        color: area.pressed ? "#d35a00" : "#666666"
        opacity: enabled ? 1.0 : 0.4
        Text {
            id: label
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 14
        }
        MouseArea {
            id: area
            anchors.fill: parent
            onClicked: button.tapped()
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 20
        FooterButton {
            objectName: "footerButton1"
            text: footer.button1Text
            visible: footer.button1Visible
            enabled: footer.button1Enable
            onTapped: footer.sigButton1Clicked()
        }
        FooterButton {
            objectName: "footerButton2"
            text: footer.button2Text
            visible: footer.button2Visible
            enabled: footer.button2Enable
            onTapped: footer.sigButton2Clicked()
        }
    }
}
