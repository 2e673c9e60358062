pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Direction cross: the right cell (index 1) and the left cell (index 2) are
// the choices; the centre, upper and lower cells only complete the cross.
Item {
    id: _SteeringWheel

    property int currentIndex: 1
    property int textSize: Look.textSize + 1
    property color textColor: "#000000"

    signal wheelClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    width: 61
    height: 61
    Accessible.role: Accessible.Grouping
    Accessible.ignored: !visible
    Accessible.name: Texts.text(5)

    Repeater {
        // index: 1 right, 2 left, 0 no choice
        model: [
            { cx: 1, cy: 0, index: 0, glyph: "" },
            { cx: 0, cy: 1, index: 2, glyph: "◄" },
            { cx: 1, cy: 1, index: 0, glyph: "" },
            { cx: 2, cy: 1, index: 1, glyph: "►" },
            { cx: 1, cy: 2, index: 0, glyph: "" }
        ]
        delegate: Item {
            id: cell
            required property var modelData
            // A faded wheel shows no lit cell: a light cell would drown its arrow.
            readonly property bool lit: _SteeringWheel.enabled && modelData.index > 0
                                        && (cellArea.containsMouse || _SteeringWheel.currentIndex === modelData.index)
            objectName: modelData.index === 1 ? "cellRight" : (modelData.index === 2 ? "cellLeft" : "")
            x: modelData.cx * 21
            y: modelData.cy * 21
            width: 19
            height: 19
            activeFocusOnTab: modelData.index > 0
            Accessible.role: modelData.index > 0 ? Accessible.RadioButton : Accessible.NoRole
            Accessible.ignored: modelData.index === 0 || !visible
            Accessible.name: modelData.index === 1 ? Texts.status("a11yDirectionRight", "Right")
                           : modelData.index === 2 ? Texts.status("a11yDirectionLeft", "Left") : ""
            Accessible.checkable: true
            Accessible.checked: _SteeringWheel.currentIndex === modelData.index
            Accessible.onPressAction: cell.choose()
            function choose() {
                if (!_SteeringWheel.enabled || modelData.index <= 0)
                    return
                _SteeringWheel.currentIndex = modelData.index
                _SteeringWheel.wheelClicked(modelData.index)
            }
            Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { cell.choose() }) }
            FocusRing { }

            Image {
                anchors.fill: parent
                source: "file:modules/img/skin" + Look.skinNo + "/common/slider_FILLER_" + (cell.lit ? 1 : 0) + ".png"
            }
            Text {
                anchors.fill: parent
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: cell.modelData.glyph
                // On an unlit cell the arrow takes the idle colour: the default
                // black would vanish on the dark segment.
                color: cell.lit ? _SteeringWheel.textColor : Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: _SteeringWheel.textSize
            }
            MouseArea {
                id: cellArea
                anchors.fill: parent
                enabled: cell.modelData.index > 0
                hoverEnabled: true
                onClicked: {
                    _SteeringWheel.currentIndex = cell.modelData.index
                    _SteeringWheel.wheelClicked(cell.modelData.index)
                }
            }
        }
    }
}
