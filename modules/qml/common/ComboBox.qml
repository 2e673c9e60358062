import QtQuick
import ".."

// Combination box of the key page: a click on the box captures up to three
// key-downs from the keyboard hook; the apply picture ends the capture.
Item {
    id: _ComboBox

    property string keyname: "【 COMBO KEYS 】"
    property bool isIn: false
    property int keyCount: 0
    property int keycodeUSB0: 0
    property int keycodeUSB1: 0
    property int keycodeUSB2: 0
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // What relays the keyboard hook's msg_KB(isDown, usbCode).
    property var keyEvents: null

    signal clearKey

    function setKeycodeUSB(keycode0, keycode1, keycode2) {
        var n0 = keyCodeString.keycodeTostr(keycode0)
        var n1 = keyCodeString.keycodeTostr(keycode1)
        var n2 = keyCodeString.keycodeTostr(keycode2)
        if (n0 !== undefined && n1 !== undefined) {
            if (n2 === undefined)
                keyname = n0 + "+" + n1
            else
                keyname = n0 + "+" + n1 + "+" + n2
        }
    }

    function captureText() { return "【 " + Texts.text(49) + " 】" }

    function startCapture() {
        isIn = true
        keyname = captureText()
        keycodeUSB0 = 0
        keycodeUSB1 = 0
        keycodeUSB2 = 0
        keyCount = 0
    }

    function takeKey(usbCode) {
        if (!isIn || keyCount >= 3)
            return
        var name = keyCodeString.keycodeTostr(usbCode)
        if (name === undefined)
            return                      // a key without a name cannot be shown or assigned
        keyname = (keyname === captureText()) ? String(name) : keyname + "+" + name
        if (keyCount === 0)
            keycodeUSB0 = usbCode
        else if (keyCount === 1)
            keycodeUSB1 = usbCode
        else
            keycodeUSB2 = usbCode
        keyCount = keyCount + 1
    }

    Connections {
        target: _ComboBox.keyEvents
        function onMsg_KB(isDown, usbCode) {
            if (isDown)
                _ComboBox.takeKey(usbCode)
        }
    }

    width: 180
    height: 23
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: Texts.text(49)

    // Keyboard: the box and its apply picture, Enter, Return or Space on each.
    function endCapture() {
        isIn = false
        clearKey()
    }

    Item {
        id: box
        objectName: "box"
        width: parent.width - applyButton.width - 3
        height: parent.height
        readonly property bool lit: boxArea.containsMouse || _ComboBox.isIn
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        Accessible.name: _ComboBox.keyname
        Accessible.onPressAction: _ComboBox.startCapture()
        Keys.onPressed: function (event) {
            // While capturing, Enter is one of the keys being taken.
            if (KeyFocus.isPress(event) && !_ComboBox.isIn) {
                event.accepted = true
                _ComboBox.startCapture()
            }
        }
        FocusRing { }

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: "#E0101318"
            border.width: 1
            border.color: box.lit ? Look.textColor : Look.textColorEnable
        }
        Text {
            objectName: "shownText"
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideMiddle
            text: _ComboBox.keyname
            color: box.lit ? Look.textColor : Look.textColorEnable
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
        }
        MouseArea {
            id: boxArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: _ComboBox.startCapture()
        }
    }

    Item {
        id: applyButton
        objectName: "applyButton"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        Accessible.name: Texts.text(107)
        Accessible.onPressAction: _ComboBox.endCapture()
        Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { _ComboBox.endCapture() }) }
        FocusRing { }

        Image {
            anchors.fill: parent
            source: "file:modules/img/skin" + Look.skinNo + "/common/apply_" + (applyArea.containsMouse ? 1 : 0) + ".png"
        }
        MouseArea {
            id: applyArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                _ComboBox.isIn = false
                _ComboBox.clearKey()
            }
        }
    }
}
