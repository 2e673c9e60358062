pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Segment slider. The index is taken on release, one step per 20 pixels of
// the 141-pixel area; the four-segment (light speed) variant stops at 4.
Item {
    id: _Slider

    property int minIndex: 0
    property int currentIndex: 7
    property bool isLight_Speed: false

    signal sliderClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    function indexAt(x) {
        var px = Math.max(0, Math.min(140, x))
        var index = Math.ceil(px * 7 / 140)
        if (isLight_Speed)
            index = Math.min(4, index)
        return Math.max(minIndex, index)
    }

    readonly property int segments: isLight_Speed ? 4 : 7
    readonly property int pitch: isLight_Speed ? 35 : 20
    readonly property int segmentWidth: isLight_Speed ? 34 : 18

    width: 141
    height: 21

    Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/"
                + (_Slider.isLight_Speed ? "slider_LgSp.png" : "slider_BASE.png")
    }

    Repeater {
        model: _Slider.segments
        delegate: Image {
            required property int index
            objectName: "segment" + index
            readonly property bool lit: area.pressed ? (x < area.mouseX)
                                                     : (_Slider.currentIndex >= index + 1)
            x: 1 + index * _Slider.pitch
            y: 3
            width: _Slider.segmentWidth
            height: 15
            source: "file:modules/img/skin" + Look.skinNo + "/common/slider_FILLER_" + (lit ? 1 : 0) + ".png"
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onReleased: function (mouse) {
            var index = _Slider.indexAt(mouse.x)
            _Slider.currentIndex = index
            _Slider.sliderClicked(index)
        }
    }
}
