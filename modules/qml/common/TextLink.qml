import QtQuick
import ".."

// Words that act as a button: bold, underlined, a hand under the pointer.
Text {
    id: _TextLink

    signal clicked()

    property color idleColor: Look.textColorEnable
    property color hoverColor: Look.textColor
    // Underlined only under the pointer, where the words stand in a heading.
    property bool underlineOnHover: false

    font.family: Look.fontFamily
    font.pixelSize: Look.textSize
    font.bold: true
    font.underline: !underlineOnHover || area.containsMouse
    color: area.containsMouse ? hoverColor : idleColor
    // The keyboard and screen readers press it as a click does.
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: text
    Accessible.onPressAction: clicked()
    Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { _TextLink.clicked() }) }

    MouseArea {
        id: area
        anchors.fill: parent
        anchors.margins: -4
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: _TextLink.clicked()
    }

    FocusRing { }
}
