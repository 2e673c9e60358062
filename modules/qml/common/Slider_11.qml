pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Eleven-segment slider: the released segment becomes current.
Item {
    id: _Slider_11

    property int currentIndex: 5

    signal sliderClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    function indexAt(x) {
        var px = Math.max(0, Math.min(308, x))
        return Math.max(0, Math.ceil(11 * px / 308) - 1)
    }


    // The arrows step one segment; the page names the slider.
    function stepBy(d) {
        var i = Math.max(0, Math.min(10, currentIndex + d))
        if (i === currentIndex)
            return
        currentIndex = i
        sliderClicked(i)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.ignored: !visible
    Accessible.description: Texts.status("sliderValue", "%1 of %2", [currentIndex, 10])
    Accessible.onIncreaseAction: stepBy(1)
    Accessible.onDecreaseAction: stepBy(-1)
    Keys.onPressed: function (event) {
        var d = KeyFocus.step(event, Qt.Horizontal) || -KeyFocus.step(event, Qt.Vertical)
        if (d !== 0) {
            event.accepted = true
            stepBy(d)
        }
    }

    width: 309
    height: 21

    Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/slider_11_BASE.png"
    }

    Repeater {
        model: 11
        delegate: Image {
            required property int index
            objectName: "segment" + index
            readonly property bool lit: area.pressed ? (x < area.mouseX) : (_Slider_11.currentIndex >= index)
            x: 1 + index * 28
            y: 3
            width: 26
            height: 15
            source: "file:modules/img/skin" + Look.skinNo + "/common/slider_11_FILLER_" + (lit ? 1 : 0) + ".png"
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onReleased: function (mouse) {
            var index = _Slider_11.indexAt(mouse.x)
            _Slider_11.currentIndex = index
            _Slider_11.sliderClicked(index)
        }
    }

    FocusRing { }
}
