import QtQuick
import ".."

// Keyboard box of the key page: shows the assigned key's name; a click
// clears it (the hover shows the clear mark). The page sets isIn while a
// dragged key is over the box.
Item {
    id: _KeyInput

    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: "【 KEYS 】"
    property string keycancel: "╳"
    property bool isIn: false
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null

    signal clearKey

    function setKeycodeUSB(keycode) {
        var name = keyCodeString.keycodeTostr(keycode)
        if (name === undefined) {
            keycodeUSB = -1
            keyname = ""
        } else {
            keycodeUSB = Number(keycode)
            keyname = String(name)
        }
    }

    readonly property bool lit: area.containsMouse || isIn

    // Enter, Return or Space clear it as a click does.
    function clear() {
        keycodeUSB = -1
        clearKey()
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: keycodeUSB === -1 ? keynameDefault : keyname
    Accessible.description: keycancel
    Accessible.onPressAction: clear()
    Keys.onPressed: function (event) {
        if (KeyFocus.isPress(event)) {
            event.accepted = true
            clear()
        }
    }

    width: 65
    height: 23

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#E0101318"
        border.width: 1
        border.color: _KeyInput.lit ? Look.textColor : Look.textColorEnable
    }
    FitText {
        objectName: "shownText"
        anchors.fill: parent
        anchors.leftMargin: 3
        anchors.rightMargin: 3
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: area.containsMouse ? _KeyInput.keycancel
                                 : (_KeyInput.keycodeUSB === -1 ? _KeyInput.keynameDefault : _KeyInput.keyname)
        color: _KeyInput.lit ? Look.textColor : Look.textColorEnable
        font.family: "Arial"
        font.pixelSize: Look.textSize - 1
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            _KeyInput.keycodeUSB = -1
            _KeyInput.clearKey()
        }
    }

    FocusRing { }
}
