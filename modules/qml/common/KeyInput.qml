import QtQuick
import ".."

// Keyboard box of the key page: shows the assigned key's name; a click
// clears it (the hover shows the clear mark). The page sets isIn while a
// dragged key is over the box. By keyboard, Enter, Return or Space start a
// capture that takes the next key pressed (Tab and Enter included) from the
// keyboard hook, as a recording does; Esc cancels, Delete clears.
Item {
    id: _KeyInput

    property int keycodeUSB: -1
    property string keyname: ""
    property string keynameDefault: "【 " + Texts.status("keyBoxEmpty", "KEYS") + " 】"
    property string keycancel: "╳"
    property bool isIn: false
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // What relays the keyboard hook's msg_KB(isDown, usbCode).
    property var keyEvents: null
    property bool capturing: false
    // The key that started the capture, until the hook reports it released:
    // its own key-down may reach the hook after the scene's key event.
    property int startKey: -1

    signal clearKey
    signal keyChosen(int usbCode)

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

    readonly property bool lit: area.containsMouse || isIn || capturing

    function clear() {
        capturing = false
        keycodeUSB = -1
        clearKey()
    }

    function startCapture(heldKey) {
        startKey = heldKey
        capturing = true
    }

    function cancelCapture() {
        capturing = false
        startKey = -1
    }

    readonly property int escapeUsage: 0x29

    // One event of the keyboard hook while capturing; Esc only cancels.
    function take(isDown, usbCode) {
        if (!capturing)
            return
        if (!isDown) {
            if (usbCode === startKey)
                startKey = -1
            return
        }
        if (usbCode === startKey || usbCode === escapeUsage)
            return
        if (keyCodeString.keycodeTostr(usbCode) === undefined)
            return                      // a key without a name cannot be shown or assigned
        cancelCapture()
        setKeycodeUSB(usbCode)
        keyChosen(usbCode)
    }

    Connections {
        target: _KeyInput.keyEvents
        function onMsg_KB(isDown, usbCode) { _KeyInput.take(isDown, usbCode) }
    }

    // The usage of the key that starts a capture, so its own late key-down
    // from the hook is not taken.
    function usageOf(event) {
        return event.key === Qt.Key_Space ? 0x2C
             : event.key === Qt.Key_Enter ? 0x58 : 0x28
    }

    onActiveFocusChanged: if (!activeFocus) cancelCapture()
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: capturing ? promptText : (keycodeUSB === -1 ? keynameDefault : keyname)
    Accessible.description: Texts.status("keyBoxHint", "Enter, then the key to assign; Delete disables the key")
    Accessible.onPressAction: startCapture(-1)
    Keys.onPressed: function (event) {
        if (capturing) {
            // Every key belongs to the capture: Tab, Enter and the arrows too.
            event.accepted = true
            if (event.key === Qt.Key_Escape)
                cancelCapture()
        } else if (KeyFocus.isPress(event)) {
            event.accepted = true
            startCapture(usageOf(event))
        } else if (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) {
            event.accepted = true
            clear()
        }
    }
    Keys.onShortcutOverride: function (event) { event.accepted = capturing }

    readonly property string promptText: Texts.status("pressKey", "PRESS A KEY")

    // Wider while it asks, over the empty space to its right.
    width: capturing ? Math.max(65, promptMetrics.width + 16) : 65
    height: 23

    TextMetrics {
        id: promptMetrics
        font.family: "Arial"
        font.pixelSize: Look.textSize - 1
        text: _KeyInput.promptText
    }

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
        text: _KeyInput.capturing ? _KeyInput.promptText
              : area.containsMouse ? _KeyInput.keycancel
              : (_KeyInput.keycodeUSB === -1 ? _KeyInput.keynameDefault : _KeyInput.keyname)
        color: _KeyInput.lit ? Look.textColor : Look.textColorEnable
        font.family: "Arial"
        font.pixelSize: Look.textSize - 1
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: _KeyInput.clear()
    }

    FocusRing { }
}
