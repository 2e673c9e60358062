import QtQuick
import ".."

// Spectrum strip: black, the hues, white, black again. A press (and, with
// pickWhileDragging, a drag) picks the colour under the pointer; the strip is
// read 96 positions wide whatever its size.
Rectangle {
    id: _SpectrumPicker

    property bool pickWhileDragging: false
    property alias cursorShape: area.cursorShape

    signal pressed                              // before the pick
    signal picked(int r, int g, int b, int position)

    width: 96

    // The arrows move the pick one position (with Shift a hue step of 12).
    property int keyPosition: -1
    function stepBy(d) {
        keyPosition = Math.max(0, Math.min(95, (keyPosition < 0 ? 0 : keyPosition) + d))
        pickAt(keyPosition)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Slider
    Accessible.ignored: !visible
    Accessible.name: Texts.status("a11ySpectrum", "Colour spectrum")
    Accessible.onIncreaseAction: stepBy(1)
    Accessible.onDecreaseAction: stepBy(-1)
    Keys.onPressed: function (event) {
        var d = KeyFocus.step(event, Qt.Horizontal) || -KeyFocus.step(event, Qt.Vertical)
        if (d !== 0) {
            event.accepted = true
            stepBy(event.modifiers & Qt.ShiftModifier ? 12 * d : d)
        }
    }

    // Position p (0..95) to a colour along the gradient's stops.
    function colorAt(p) {
        var rate = p / 95 / 0.125
        var level = Math.floor(rate)
        var k = Math.round((rate - level) * 255)
        switch (level) {
        case 0: return [k, 0, 0]
        case 1: return [255, k, 0]
        case 2: return [255 - k, 255, 0]
        case 3: return [0, 255, k]
        case 4: return [0, 255 - k, 255]
        case 5: return [k, 0, 255]
        case 6: return [255, k, 255]
        case 7: return [255 - k, 255 - k, 255 - k]
        default: return [0, 0, 0]
        }
    }

    function pickAt(mx) {
        var p = Math.max(0, Math.min(95, Math.floor(mx)))
        var c = colorAt(p)
        picked(c[0], c[1], c[2], p)
    }

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: "#000000" }
        GradientStop { position: 0.125; color: "#FF0000" }
        GradientStop { position: 0.25; color: "#FFFF00" }
        GradientStop { position: 0.375; color: "#00FF00" }
        GradientStop { position: 0.5; color: "#00FFFF" }
        GradientStop { position: 0.625; color: "#0000FF" }
        GradientStop { position: 0.75; color: "#FF00FF" }
        GradientStop { position: 0.875; color: "#FFFFFF" }
        GradientStop { position: 1.0; color: "#000000" }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        onPressed: function (mouse) {
            _SpectrumPicker.pressed()
            _SpectrumPicker.keyPosition = Math.max(0, Math.min(95, Math.floor(mouse.x)))
            _SpectrumPicker.pickAt(mouse.x)
        }
        onPositionChanged: function (mouse) {
            if (area.pressed && _SpectrumPicker.pickWhileDragging)
                _SpectrumPicker.pickAt(mouse.x)
        }
    }

    FocusRing { }
}
