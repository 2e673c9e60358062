import QtQuick
import "../common"

// One colour component of the settings page: a letter and a 0..255 field.
// The page commits the value when the field loses focus.
Item {
    id: _ColorField

    property string label
    property alias input: textInput
    property color textColor
    property color idleColor
    property color lineColor
    property string fontFamily
    property int fontSize: 11

    signal focusLost
    signal enterPressed

    width: 43
    height: 19

    FitText {
        width: 10
        height: parent.height
        verticalAlignment: Text.AlignVCenter
        text: _ColorField.label
        font.family: _ColorField.fontFamily
        font.pixelSize: _ColorField.fontSize
        color: _ColorField.idleColor
    }
    Rectangle {
        x: 11
        width: 32
        height: parent.height
        color: "#C0000000"
        border.color: textInput.activeFocus ? _ColorField.textColor : _ColorField.lineColor
        TextInput {
            id: textInput
            anchors.fill: parent
            horizontalAlignment: TextInput.AlignHCenter
            verticalAlignment: TextInput.AlignVCenter
            maximumLength: 3
            validator: IntValidator { bottom: 0; top: 255 }
            selectByMouse: true
            font.family: _ColorField.fontFamily
            font.pixelSize: _ColorField.fontSize
            color: activeFocus ? _ColorField.textColor : _ColorField.idleColor
            selectionColor: Qt.rgba(_ColorField.idleColor.r, _ColorField.idleColor.g, _ColorField.idleColor.b, 0.4)
            onAccepted: _ColorField.enterPressed()
            Accessible.name: _ColorField.label
            Accessible.ignored: !visible
            activeFocusOnTab: true
            onActiveFocusChanged: {
                if (!activeFocus)
                    _ColorField.focusLost()
            }
        }
    }
}
