import QtQuick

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

    // Table entry n, or its built-in text while the table lacks it.
    function tableText(n, builtIn) {
        var list = mainIten.globalSetting_stringList
        var s = (list && n < list.length) ? list[n] : undefined
        return (s === undefined || s === null || String(s) === "") ? builtIn : String(s)
    }

    function captureText() { return "【 " + tableText(49, "COMBO KEY") + " 】" }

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
        target: mainIten
        function onMsg_KB(isDown, usbCode) {
            if (isDown)
                _ComboBox.takeKey(usbCode)
        }
    }

    width: 180
    height: 23

    Item {
        id: box
        objectName: "box"
        width: parent.width - applyButton.width - 3
        height: parent.height
        readonly property bool lit: boxArea.containsMouse || _ComboBox.isIn

        Rectangle {
            anchors.fill: parent
            radius: 2
            color: "#E0101318"
            border.width: 1
            border.color: box.lit ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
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
            color: box.lit ? mainIten.globalSetting_color : mainIten.globalSetting_color_enable
            font.family: mainIten.globalSetting_fontFamily
            font.pixelSize: mainIten.globalSetting_size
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

        Image {
            anchors.fill: parent
            source: "file:modules/img/skin" + mainIten.skin_No + "/common/apply_" + (applyArea.containsMouse ? 1 : 0) + ".png"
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
