import QtQuick
import ".."

// Key capture box of the macro page: a click empties it and toggles
// capturing; while capturing the next key event, down or up, is taken.
Item {
    id: _KeyInput_2

    property bool isSelect: false
    property int tmpKeycodeUSB: 0
    property string tmpKeyString: ""
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    property string text: tmpKeycodeUSB === 0 ? Texts.text(120) : Texts.fill(121, tmpKeyString)

    signal inputComplete(int usbCode)

    function detectKeyboard(isDown, usbCode) {
        if (!isSelect)
            return
        // Started from the keyboard: the release of that key is not the one to take.
        if (waitForDown && !isDown)
            return
        waitForDown = false
        setKeycodeUSB(usbCode)
        inputComplete(usbCode)
    }

    function setKeycodeUSB(keycode) {
        isSelect = false
        var code = Number(keycode)
        var name = code < 0 ? undefined : keyCodeString.keycodeTostr(code)
        if (name === undefined) {
            tmpKeycodeUSB = 0
            tmpKeyString = ""
        } else {
            tmpKeycodeUSB = code
            tmpKeyString = String(name)
        }
    }

    readonly property bool lit: isSelect || area.containsMouse

    property bool waitForDown: false
    function toggle(byKey) {
        tmpKeycodeUSB = 0
        tmpKeyString = ""
        isSelect = !isSelect
        waitForDown = isSelect && byKey
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: text
    Accessible.onPressAction: toggle(false)
    Keys.onPressed: function (event) {
        if (KeyFocus.isPress(event)) {
            event.accepted = true
            toggle(true)
        }
    }

    width: 151
    height: 23

    Rectangle {
        anchors.fill: parent
        radius: 2
        color: "#E0101318"
        border.width: 1
        border.color: _KeyInput_2.lit ? Look.textColor : Look.textColorEnable
    }
    FitText {
        objectName: "shownText"
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: _KeyInput_2.text
        color: _KeyInput_2.lit ? Look.textColor : Look.textColorEnable
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            _KeyInput_2.tmpKeycodeUSB = 0
            _KeyInput_2.tmpKeyString = ""
            _KeyInput_2.isSelect = !_KeyInput_2.isSelect
        }
    }

    FocusRing { }
}
