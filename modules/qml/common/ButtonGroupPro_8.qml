pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Eight value cells in two rows of four; a cell's "▼" menu sets its value.
Item {
    id: _ButtonGroupPro_8

    property var values: [0, 0, 0, 0, 0, 0, 0, 0]
    property var menuValues: []
    property int currentIndex: 0

    signal clicked(int index)
    signal valueChanged(int index, int value)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    function valueAt(i) {
        return (values && i < values.length && values[i] !== undefined) ? Number(values[i]) : 0
    }

    width: 200
    height: 52

    Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/btnGroup_8_BASE.png"
    }

    Repeater {
        model: 8
        delegate: ButtonGroupPro_8_Menu {
            id: cell
            required property int index
            // Open menus of the upper row lie over the lower row.
            z: isMenuOpen ? 10 : (index < 4 ? 1 : 0)
            x: 1 + (index % 4) * 50
            y: 1 + Math.floor(index / 4) * 26
            cellIndex: index
            cellValue: _ButtonGroupPro_8.valueAt(index)
            menuValues: _ButtonGroupPro_8.menuValues
            isCurrent: _ButtonGroupPro_8.currentIndex === index
            onClicked: function (i) {
                _ButtonGroupPro_8.currentIndex = i
                _ButtonGroupPro_8.clicked(i)
            }
            onValueChanged: function (i, v) {
                var list = []
                for (var k = 0; k < 8; ++k)
                    list.push(_ButtonGroupPro_8.valueAt(k))
                list[i] = v
                _ButtonGroupPro_8.values = list
                // The cell set its own value; follow the group's list again.
                cell.cellValue = Qt.binding(function () { return _ButtonGroupPro_8.valueAt(cell.index) })
                _ButtonGroupPro_8.valueChanged(i, v)
            }
        }
    }
}
