import QtQuick

Rectangle {
    width: 480
    height: 272
    color: "white"
}
