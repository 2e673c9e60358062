pragma ComponentBehavior: Bound
import QtQuick
import ".."

// One value cell of ButtonGroupPro_8: the value (clickable when above 0, "×"
// otherwise) and a "▼" that opens a three-column menu of up to 18 values.
Item {
    id: _ButtonGroupPro_8_Menu

    property int cellIndex: 0
    property int cellValue: 0
    property var menuValues: []
    property bool isCurrent: false
    property bool isMenuOpen: false

    signal clicked(int index)
    signal valueChanged(int index, int value)

    function openMenu() { isMenuOpen = true }
    function closeMenu() { isMenuOpen = false }

    readonly property var shownValues: (menuValues && menuValues.length) ? menuValues.slice(0, 18) : []

    width: 48
    height: 24
    z: isMenuOpen ? 10 : 0

    // Keyboard: Enter, Return or Space make the cell current; Down opens its
    // menu and the arrows then move over the values (Enter takes one).
    property int keyIndex: -1
    function choose(v) {
        isMenuOpen = false
        cellValue = Number(v)
        valueChanged(cellIndex, cellValue)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: valueLabel.text
    Accessible.onPressAction: if (cellValue > 0) clicked(cellIndex)
    Keys.onPressed: function (event) {
        var d = KeyFocus.step(event, Qt.Vertical) || KeyFocus.step(event, Qt.Horizontal)
        if (d !== 0 && shownValues.length > 0) {
            event.accepted = true
            if (!isMenuOpen) {
                isMenuOpen = true
                keyIndex = Math.max(0, shownValues.indexOf(cellValue))
            } else {
                keyIndex = Math.max(0, Math.min(shownValues.length - 1, keyIndex + d))
            }
        } else if (KeyFocus.isPress(event)) {
            event.accepted = true
            if (isMenuOpen && keyIndex >= 0)
                choose(shownValues[keyIndex])
            else if (cellValue > 0)
                clicked(cellIndex)
        }
    }
    onIsMenuOpenChanged: if (!isMenuOpen) keyIndex = -1

    Image {
        anchors.fill: parent
        source: "file:modules/img/skin" + Look.skinNo + "/common/btnGroup2_FILLER_"
                + ((_ButtonGroupPro_8_Menu.isCurrent || valueArea.containsMouse) ? 1 : 0) + ".png"
    }
    Text {
        id: valueLabel
        objectName: "valueText"
        x: 2
        width: parent.width - arrow.width - 4
        height: parent.height
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        text: _ButtonGroupPro_8_Menu.cellValue > 0 ? String(_ButtonGroupPro_8_Menu.cellValue) : "×"
        color: (_ButtonGroupPro_8_Menu.isCurrent || valueArea.containsMouse)
               ? Look.textColor : Look.textColorEnable
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
    }
    MouseArea {
        id: valueArea
        width: parent.width - arrow.width
        height: parent.height
        hoverEnabled: true
        enabled: _ButtonGroupPro_8_Menu.cellValue > 0
        onClicked: _ButtonGroupPro_8_Menu.clicked(_ButtonGroupPro_8_Menu.cellIndex)
    }

    Item {
        id: arrow
        anchors.right: parent.right
        width: 13
        height: parent.height

        Text {
            anchors.centerIn: parent
            text: "▼"
            color: (arrowArea.containsMouse || _ButtonGroupPro_8_Menu.isMenuOpen)
                   ? Look.textColor : Look.textColorEnable
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize - 3
        }
        MouseArea {
            id: arrowArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: _ButtonGroupPro_8_Menu.isMenuOpen = !_ButtonGroupPro_8_Menu.isMenuOpen
        }
    }

    Rectangle {
        id: menu
        objectName: "menu"
        visible: _ButtonGroupPro_8_Menu.isMenuOpen
        y: parent.height + 1
        width: grid.width + 6
        height: grid.height + 6
        radius: 2
        color: "#F0101318"
        border.width: 1
        border.color: Look.textColorEnable

        Grid {
            id: grid
            x: 3
            y: 3
            columns: 3
            spacing: 1

            Repeater {
                model: _ButtonGroupPro_8_Menu.shownValues
                delegate: Rectangle {
                    id: choice
                    required property var modelData
                    width: 40
                    height: 18
                    radius: 2
                    required property int index
                    Accessible.role: Accessible.ListItem
                    Accessible.ignored: !visible
                    Accessible.name: String(choice.modelData)
                    Accessible.onPressAction: _ButtonGroupPro_8_Menu.choose(choice.modelData)
                    FocusRing { shown: choice.index === _ButtonGroupPro_8_Menu.keyIndex; outset: -1 }
                    color: choiceArea.containsMouse ? Qt.rgba(Look.textColor.r, Look.textColor.g,
                                                              Look.textColor.b, 0.18) : "transparent"
                    Text {
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: String(choice.modelData)
                        color: (choiceArea.containsMouse || Number(choice.modelData) === _ButtonGroupPro_8_Menu.cellValue)
                               ? Look.textColor : Look.textColorEnable
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize
                    }
                    MouseArea {
                        id: choiceArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            _ButtonGroupPro_8_Menu.isMenuOpen = false
                            _ButtonGroupPro_8_Menu.cellValue = Number(choice.modelData)
                            _ButtonGroupPro_8_Menu.valueChanged(_ButtonGroupPro_8_Menu.cellIndex, _ButtonGroupPro_8_Menu.cellValue)
                        }
                    }
                }
            }
        }
    }

    FocusRing { }
}
