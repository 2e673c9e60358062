import QtQuick
import ".."

// Check item of a one-of-many choice: a click does not toggle it, it only
// reports its index; the owner selects.
Item {
    id: _RadioButton

    property bool isSelect: false
    property string chkStr: ""
    property int index: 0

    signal clicked(int index)

    implicitWidth: check.width + 6 + label.implicitWidth
    implicitHeight: 20
    opacity: !enabled ? Look.disabledOpacity : (area.pressed ? 0.2 : 1.0)

    function activate() {
        if (!enabled)
            return
        ui_View.playMedia_Index(4)
        clicked(index)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.RadioButton
    Accessible.ignored: !visible
    Accessible.name: chkStr
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.onPressAction: activate()
    Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { activate() }) }

    Image {
        id: check
        width: 14
        height: 14
        anchors.verticalCenter: parent.verticalCenter
        source: "file:modules/img/skin" + Look.skinNo + "/common/checkbox_" + (_RadioButton.isSelect ? 1 : 0) + ".png"
    }
    Text {
        id: label
        x: check.width + 6
        anchors.verticalCenter: parent.verticalCenter
        text: _RadioButton.chkStr
        color: Look.textColor
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
        font.bold: true
    }
    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: {
            ui_View.playMedia_Index(4)
            _RadioButton.clicked(_RadioButton.index)
        }
    }

    FocusRing { }
}
