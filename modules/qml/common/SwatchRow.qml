pragma ComponentBehavior: Bound
import QtQuick
import ".."
import "ColourName.js" as ColourName

// A row of colour swatches, 15 x 15, the current one marked by a bar above
// it. `colors` holds R, G, B per swatch. Under the pointer a swatch gets a
// 1-pixel border, or with `hoverFrame` a frame around it.
Row {
    id: _SwatchRow

    property int count: 7
    property var colors: []
    property int current: -1
    property color accent: "#00FFFF"            // the bar, and the border
    property color frameColor: "#AAAAAA"        // the frame, with hoverFrame
    property bool hoverFrame: false
    property int cellHeight: 22
    property int barY: 0
    property int swatchY: 6
    property int cursorShape: Qt.ArrowCursor

    signal swatchClicked(int index)

    function channel(i) {
        var v = Number(colors[i])
        return isNaN(v) ? 0 : v / 255
    }

    // "Green, #00FF00": what a screen reader says for swatch i.
    function spokenName(i) {
        var r = colors[3 * i], g = colors[3 * i + 1], b = colors[3 * i + 2]
        var word = ColourName.family(r, g, b)
        return Texts.status("a11ySwatchNamed", "%1, %2",
                            [Texts.status("colour" + word, word), ColourName.hex(r, g, b)])
    }

    spacing: 7

    Repeater {
        model: _SwatchRow.count
        delegate: Item {
            id: swatch
            required property int index
            objectName: "swatch" + index
            width: 15
            height: _SwatchRow.cellHeight
            activeFocusOnTab: true
            Accessible.role: Accessible.RadioButton
            Accessible.ignored: !visible
            Accessible.name: _SwatchRow.spokenName(swatch.index)
            Accessible.checkable: true
            Accessible.checked: _SwatchRow.current === swatch.index
            Accessible.onPressAction: _SwatchRow.swatchClicked(swatch.index)
            Keys.onPressed: function (event) {
                if (KeyFocus.isPress(event)) {
                    event.accepted = true
                    _SwatchRow.swatchClicked(swatch.index)
                }
            }
            FocusRing { y: _SwatchRow.swatchY - 2; height: 19 }
            Rectangle {
                objectName: "swatchBar"
                visible: _SwatchRow.current === swatch.index
                y: _SwatchRow.barY
                width: 15
                height: 3
                color: _SwatchRow.accent
            }
            Rectangle {
                x: -1
                y: _SwatchRow.swatchY - 1
                width: 17
                height: 17
                color: "transparent"
                border.width: 1
                border.color: _SwatchRow.frameColor
                visible: _SwatchRow.hoverFrame && swatchArea.containsMouse
            }
            Rectangle {
                y: _SwatchRow.swatchY
                width: 15
                height: 15
                color: Qt.rgba(_SwatchRow.channel(3 * swatch.index), _SwatchRow.channel(3 * swatch.index + 1),
                               _SwatchRow.channel(3 * swatch.index + 2), 1)
                border.width: !_SwatchRow.hoverFrame && swatchArea.containsMouse ? 1 : 0
                border.color: _SwatchRow.accent
            }
            MouseArea {
                id: swatchArea
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: _SwatchRow.cursorShape
                onClicked: _SwatchRow.swatchClicked(swatch.index)
            }
        }
    }
}
