import QtQuick
import ".."

// Red square for trying out layouts and clicks.
Rectangle {
    id: _Button_Test

    signal clicked

    width: 20
    height: 20
    color: area.pressed ? "#FF800000" : "#FFFF0000"
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: "TEST"
    Accessible.onPressAction: clicked()
    Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { clicked() }) }

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: _Button_Test.clicked()
    }

    FocusRing { }
}
