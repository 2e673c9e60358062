import QtQuick
import ".."

// The slide of a list under its header: `openness` runs from 0 (closed) to 1
// (open) over `duration`, and `frame` (the clipped item the list hangs in) is
// shown for the slide down and hidden once the slide up ends. A slide in
// progress is completed before the next one starts.
//
// The list slides under a pointer that may rest there: its entries count as
// hovered (hoverArmed) only once the pointer has moved since the slide down
// started, or the last entry to pass under it would look chosen. The entries
// and the header report the pointer through notePointer().
Item {
    id: _ListSlide

    property Item frame: null
    property real duration: 0
    property real openness: 0
    readonly property bool opening: openSlide.running
    readonly property bool closing: closeSlide.running
    readonly property bool moving: openSlide.running || closeSlide.running
    property bool hoverArmed: true
    property point restingPointer
    property bool restingKnown: false

    signal started      // the frame is shown and the slide down begins
    signal opened
    signal closed

    function show() {
        if (closeSlide.running) {
            closeSlide.complete()
            show()
        } else if (openSlide.running) {
            openSlide.complete()
        } else {
            hoverArmed = false
            restingKnown = false
            if (frame)
                frame.visible = true
            started()
            Popups.openSlide = _ListSlide
            openSlide.start()
        }
    }

    // x, y in item's coordinates.
    function notePointer(item, x, y) {
        if (hoverArmed)
            return
        var p = item.mapToItem(null, x, y)
        if (!restingKnown) {
            restingPointer = p
            restingKnown = true
        } else if (Math.abs(p.x - restingPointer.x) + Math.abs(p.y - restingPointer.y) >= 0.5) {
            hoverArmed = true
        }
    }

    function close() {
        if (openSlide.running) {
            openSlide.complete()
            close()
        } else if (closeSlide.running) {
            closeSlide.complete()
        } else {
            closeSlide.start()
        }
    }

    NumberAnimation {
        id: openSlide
        objectName: "openSlide"
        target: _ListSlide
        property: "openness"
        to: 1
        duration: _ListSlide.duration
        easing.type: Easing.OutQuad
        onRunningChanged: if (!running) _ListSlide.opened()
    }
    NumberAnimation {
        id: closeSlide
        objectName: "closeSlide"
        target: _ListSlide
        property: "openness"
        to: 0
        duration: _ListSlide.duration
        easing.type: Easing.OutQuad
        onRunningChanged: {
            if (running)
                return
            if (_ListSlide.frame)
                _ListSlide.frame.visible = false
            if (Popups.openSlide === _ListSlide)
                Popups.openSlide = null
            _ListSlide.closed()
        }
    }
}
