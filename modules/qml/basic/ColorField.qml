import QtQuick
import "../common"

// One colour component: a letter and a 0..255 field. The settings page
// draws the field's frame itself; the colour page gives the skin's picture.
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
    property bool labelBold: false
    // Where the field starts and how wide it is; the letter takes the room before.
    property int fieldX: 11
    property int fieldWidth: 32
    // The skin's picture behind the field, or none for a drawn frame.
    property url frameSource: ""
    property color selectionColor: Qt.rgba(idleColor.r, idleColor.g, idleColor.b, 0.4)
    property color selectedTextColor: "#FFFFFF"
    // The letter's box: the field's height, or (false) its own height
    // centred on the field's middle.
    property bool letterFillsHeight: true

    signal focusLost
    signal enterPressed

    width: 43
    height: 19

    FitText {
        width: _ColorField.fieldX - 1
        height: _ColorField.letterFillsHeight ? parent.height : implicitHeight
        anchors.verticalCenter: _ColorField.letterFillsHeight ? undefined : parent.verticalCenter
        verticalAlignment: Text.AlignVCenter
        text: _ColorField.label
        font.family: _ColorField.fontFamily
        font.pixelSize: _ColorField.fontSize
        font.bold: _ColorField.labelBold
        color: _ColorField.idleColor
    }
    Image {
        x: _ColorField.fieldX
        visible: String(_ColorField.frameSource) !== ""
        source: _ColorField.frameSource
    }
    Rectangle {
        x: _ColorField.fieldX
        width: _ColorField.fieldWidth
        height: parent.height
        visible: String(_ColorField.frameSource) === ""
        color: "#C0000000"
        border.color: textInput.activeFocus ? _ColorField.textColor : _ColorField.lineColor
    }
    TextInput {
        id: textInput
        x: _ColorField.fieldX
        width: _ColorField.fieldWidth
        height: parent.height
        horizontalAlignment: TextInput.AlignHCenter
        verticalAlignment: TextInput.AlignVCenter
        maximumLength: 3
        validator: IntValidator { bottom: 0; top: 255 }
        selectByMouse: true
        font.family: _ColorField.fontFamily
        font.pixelSize: _ColorField.fontSize
        color: activeFocus ? _ColorField.textColor : _ColorField.idleColor
        selectionColor: _ColorField.selectionColor
        selectedTextColor: _ColorField.selectedTextColor
        // Enter ends the edit whatever the field holds; an empty one shows
        // the last colour again when the page commits.
        Keys.onReturnPressed: _ColorField.enterPressed()
        Keys.onEnterPressed: _ColorField.enterPressed()
        Accessible.name: _ColorField.label
        Accessible.ignored: !visible
        activeFocusOnTab: true
        onActiveFocusChanged: {
            if (!activeFocus)
                _ColorField.focusLost()
        }
    }
}
