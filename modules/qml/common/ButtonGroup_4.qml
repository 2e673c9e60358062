pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Four choice buttons in one frame, labelled by valueForIndex; one current.
Item {
    id: _ButtonGroup_4

    property var valueForIndex: [0, 0, 0, 0]
    property int currentIndex: 0

    signal clicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    width: 200
    height: 26

    Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/btnGroup_4_BASE.png"
    }

    Repeater {
        model: 4
        delegate: Item {
            id: cell
            required property int index
            readonly property bool lit: cellArea.containsMouse || _ButtonGroup_4.currentIndex === index
            x: 1 + index * 50
            y: 1
            width: 48
            height: 24
            function choose() {
                _ButtonGroup_4.currentIndex = cell.index
                _ButtonGroup_4.clicked(cell.index)
            }
            activeFocusOnTab: true
            Accessible.role: Accessible.RadioButton
            Accessible.ignored: !visible
            Accessible.name: label.text
            Accessible.checkable: true
            Accessible.checked: _ButtonGroup_4.currentIndex === index
            Accessible.onPressAction: choose()
            Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { cell.choose() }) }
            FocusRing { }

            Image {
                anchors.fill: parent
                source: "file:modules/img/skin" + Look.skinNo + "/common/btnGroup_FILLER_" + (cell.lit ? 1 : 0) + ".png"
            }
            Text {
                id: label
                anchors.fill: parent
                anchors.margins: 2
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: {
                    var v = _ButtonGroup_4.valueForIndex
                    return (v && cell.index < v.length && v[cell.index] !== undefined) ? String(v[cell.index]) : ""
                }
                color: cell.lit ? Look.textColor : Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
            }
            MouseArea {
                id: cellArea
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    _ButtonGroup_4.currentIndex = cell.index
                    _ButtonGroup_4.clicked(cell.index)
                }
            }
        }
    }
}
