import QtQuick
import ".."

// Check item: picture and bold label; in macro mode a run-count field follows
// the label. The count is committed raised to at least 1.
Item {
    id: _Checkbox

    property bool isSelect: false
    property string chkStr: ""
    property bool isMacroMode: false
    property int macroRunTimes: 1
    // Width the label may take before it fits itself in; 0 leaves it free.
    property real labelRoom: 0

    signal clicked(bool select)

    // Commits a count being typed (the page's Apply calls it before it reads
    // macroRunTimes).
    function cancelInput() {
        if (runField.activeFocus)
            runField.focus = false      // focus loss commits
    }

    function commitRunTimes() {
        var n = parseInt(runField.text, 10)
        if (isNaN(n))
            n = 0
        macroRunTimes = Math.max(1, Math.min(65535, n))
        runField.text = String(macroRunTimes)
    }

    function toggle() {
        if (!enabled)
            return
        ui_View.playMedia_Index(4)
        isSelect = !isSelect
        clicked(isSelect)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.CheckBox
    Accessible.ignored: !visible
    Accessible.name: chkStr
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.onPressAction: toggle()
    Accessible.onToggleAction: toggle()
    Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { toggle() }) }

    onMacroRunTimesChanged: if (!runField.activeFocus) runField.text = String(macroRunTimes)

    implicitWidth: row.implicitWidth
    implicitHeight: 20

    Row {
        id: row
        height: parent.height
        spacing: 6

        Item {
            id: checkPart
            width: check.width + 6 + label.width
            height: parent.height
            opacity: !_Checkbox.enabled ? Look.disabledOpacity : (checkArea.pressed ? 0.2 : 1.0)

            Image {
                id: check
                width: 14
                height: 14
                anchors.verticalCenter: parent.verticalCenter
                source: "file:modules/img/skin" + Look.skinNo + "/common/checkbox_" + (_Checkbox.isSelect ? 1 : 0) + ".png"
            }
            FitText {
                id: label
                x: check.width + 6
                width: _Checkbox.labelRoom > 0 ? Math.min(implicitWidth, _Checkbox.labelRoom) : implicitWidth
                anchors.verticalCenter: parent.verticalCenter
                text: _Checkbox.chkStr
                color: Look.textColor
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
                font.bold: true
            }
            MouseArea {
                id: checkArea
                anchors.fill: parent
                onClicked: {
                    ui_View.playMedia_Index(4)
                    _Checkbox.isSelect = !_Checkbox.isSelect
                    _Checkbox.clicked(_Checkbox.isSelect)
                }
            }
        }

        Row {
            visible: _Checkbox.isMacroMode
            height: parent.height
            opacity: _Checkbox.enabled ? 1.0 : Look.disabledOpacity

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.around(118)[0]
                color: Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
            }
            Item {
                width: Math.max(runField.contentWidth, 38) + 4
                height: parent.height

                TextInput {
                    id: runField
                    objectName: "runField"
                    anchors.fill: parent
                    anchors.leftMargin: 2
                    anchors.rightMargin: 2
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    text: "1"
                    maximumLength: 5
                    validator: IntValidator { bottom: 0; top: 65535 }
                    inputMethodHints: Qt.ImhDigitsOnly
                    selectByMouse: true
                    clip: true
                    color: Look.textColor
                    selectionColor: Look.textColor
                    selectedTextColor: "#000000"
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize
                    font.bold: true
                    Keys.onReturnPressed: focus = false
                    Keys.onEnterPressed: focus = false
                    Accessible.name: Texts.text(119)
                    Accessible.ignored: !visible
                    activeFocusOnTab: true
                    // Any end of the edit commits, so the field never shows a
                    // count other than the one in force.
                    onActiveFocusChanged: if (!activeFocus) _Checkbox.commitRunTimes()
                }
                Rectangle {
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 2
                    width: parent.width
                    height: 1
                    color: runField.activeFocus ? Look.textColor : Look.textColorEnable
                    opacity: runField.activeFocus ? 1.0 : 0.5
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Texts.around(118)[1]
                color: Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
            }
        }
    }

    Component.onCompleted: runField.text = String(macroRunTimes)

    FocusRing { target: checkPart; shown: _Checkbox.activeFocus }
}
