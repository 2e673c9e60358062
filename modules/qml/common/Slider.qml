pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Segment slider. The index is taken on release: the segment under the
// pointer and all left of it light up. A gap counts for the segment to its
// left, a release left of the first segment for none, and so does a click on
// the only lit segment (where the slider goes down to 0).
Item {
    id: _Slider

    property int minIndex: 0
    property int currentIndex: 7
    property bool isLight_Speed: false

    signal sliderClicked(int index)

    function setCurIndex(index) { currentIndex = index }
    function getCurIndex() { return currentIndex }

    // Both variants fill the same 140 pixels: 7 x 20 and 4 x 35.
    function indexAt(x) {
        var px = Math.max(0, Math.min(segments * pitch, x))
        return Math.max(minIndex, Math.ceil(px / pitch))
    }

    // What a release at x gives after a press at pressX.
    function releaseIndex(pressX, x) {
        var index = indexAt(x)
        if (index === 1 && currentIndex === 1 && minIndex === 0 && indexAt(pressX) === 1)
            return 0
        return index
    }

    function setByUser(index) {
        if (index === currentIndex)
            return
        currentIndex = index
        sliderClicked(index)
    }

    readonly property int segments: isLight_Speed ? 4 : 7
    readonly property int pitch: isLight_Speed ? 35 : 20
    readonly property int segmentWidth: isLight_Speed ? 34 : 18


    // The arrows step one segment; the page names the slider.
    function stepBy(d) {
        setByUser(Math.max(minIndex, Math.min(segments, currentIndex + d)))
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.ignored: !visible
    Accessible.description: Texts.status("sliderValue", "%1 of %2", [currentIndex, segments])
    Accessible.onIncreaseAction: stepBy(1)
    Accessible.onDecreaseAction: stepBy(-1)
    Keys.onPressed: function (event) {
        var d = KeyFocus.step(event, Qt.Horizontal) || -KeyFocus.step(event, Qt.Vertical)
        if (d !== 0) {
            event.accepted = true
            stepBy(d)
        } else if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
            event.accepted = true
            setByUser(event.key === Qt.Key_Home ? minIndex : segments)
        }
    }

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
            // While pressed, what the release there would give.
            readonly property bool lit: (area.pressed ? _Slider.releaseIndex(area.pressX, area.mouseX)
                                                      : _Slider.currentIndex) >= index + 1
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
        property real pressX: 0
        onPressed: function (mouse) { pressX = mouse.x }
        onReleased: function (mouse) {
            var index = _Slider.releaseIndex(pressX, mouse.x)
            _Slider.currentIndex = index
            _Slider.sliderClicked(index)
        }
    }

    FocusRing { }
}
