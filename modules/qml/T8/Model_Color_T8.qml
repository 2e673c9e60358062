import QtQuick
import ".."
import Korvan.Formats
import Korvan.Preview

// The colour page's keyboard picture: one Key_ColorPro per key of the
// hardware definition, the keys by matrix slot, the sorted centre lists, and
// the painting area (a dragged rectangle selects the keys it overlaps). By
// keyboard, while painting is chosen, the arrows move over the keys and
// Space (or Enter) paints the focused one.
Item {
    id: _Model_Color_T8

    width: 738
    height: 250
    Accessible.role: Accessible.Graphic
    Accessible.ignored: !visible
    Accessible.name: Texts.status("aboutKeyboard", "Keyboard")
    Accessible.description: focusedKey ? focusedKey.name : ""

    property var keyRecords: []    // {x, y, keyType, name, matrix} in creation order
    property var getKey: []        // by matrix slot; a placeholder for an empty slot
    property var posX: []          // centre x * 256 + creation number, ascending
    property var posY: []
    readonly property int count: keyRepeater.count
    property var keyItems: []       // the key items in creation order

    // Painting: the area takes the pointer only while painting is chosen.
    property bool paintEnabled: false
    property color paintColor: "#FFFFFF"
    signal painted(var matrices)    // the selected keys' slots after a release
    // The key the arrows are on; the first key until they move.
    property var focusedKey: null

    activeFocusOnTab: paintEnabled
    onPaintEnabledChanged: if (!paintEnabled && activeFocus) nextItemInFocusChain(true).forceActiveFocus()
    onActiveFocusChanged: if (activeFocus && !focusedKey) focusedKey = paintableKeys()[0] || null

    function paintableKeys() {
        var out = []
        for (var k = 0; k < keyItems.length; ++k)
            if (keyItems[k].matrix >= 0 && keyItems[k].visible)
                out[out.length] = keyItems[k]
        return out
    }

    function paintFocused() {
        if (!focusedKey || !paintEnabled)
            return
        clearSelection()
        focusedKey.isSelect = true
        painted(selectedMatrices())
    }

    Keys.onPressed: function (event) {
        var dx = KeyFocus.step(event, Qt.Horizontal), dy = KeyFocus.step(event, Qt.Vertical)
        if ((dx !== 0 || dy !== 0) && focusedKey) {
            event.accepted = true
            var next = KeyFocus.nearest(focusedKey, paintableKeys(), dx, dy)
            if (next)
                focusedKey = next
        } else if (KeyFocus.isPress(event)) {
            event.accepted = true
            paintFocused()
        }
    }
    FocusRing {
        target: _Model_Color_T8.focusedKey
        shown: _Model_Color_T8.activeFocus
        outset: 2
    }

    function build(hw) {
        keyRecords = HardwareList.keys(hw, 256)
        indexKeys(Math.max(128, HardwareList.slotCount(hw)))
    }

    // The key items by slot and by centre, once the repeater made them.
    function indexKeys(slots) {
        var bySlot = []
        for (var m = 0; m < slots; ++m)
            bySlot[bySlot.length] = { matrix: -1 }
        var items = []
        var xs = [], ys = []
        for (var k = 0; k < keyRepeater.count; ++k) {
            var key = keyRepeater.itemAt(k) as Key_ColorPro
            items[items.length] = key
            if (key.matrix >= 0 && key.matrix < slots)
                bySlot[key.matrix] = key
            xs[xs.length] = (key.x + Math.floor(key.width / 2)) * 256 + k
            ys[ys.length] = (key.y + Math.floor(key.height / 2)) * 256 + k
        }
        keyItems = items
        focusedKey = null
        getKey = bySlot
        posX = ascending(xs)
        posY = ascending(ys)
        showCaps()
    }

    // Every key's cap, drawn as one picture under the keys.
    function showCaps() {
        var list = []
        for (var k = 0; k < keyItems.length; ++k) {
            var key = keyItems[k]
            if (key.capSource.toString() !== "")
                list.push(key.x, key.y, key.capSource)
        }
        caps.setCaps(list)
    }

    // A new skin: once the caps have their new pictures.
    Connections {
        target: Look
        function onSkinNoChanged() { capsAfterSkin.restart() }
    }
    Timer {
        id: capsAfterSkin
        interval: 0
        onTriggered: _Model_Color_T8.showCaps()
    }

    function ascending(values) {
        return values.sort(function (a, b) { return a - b })
    }

    function keyAt(k) { return keyItems[k] }

    // Five values per key for the preview engine: x, y, width, height, slot.
    function geometry() {
        var g = []
        for (var k = 0; k < keyItems.length; ++k) {
            var key = keyItems[k]
            g.push(key.x, key.y, key.width, key.height, key.matrix)
        }
        return g
    }

    function names() {
        var n = []
        for (var k = 0; k < keyItems.length; ++k)
            n.push(keyItems[k].name)
        return n
    }

    readonly property alias legendLayer: legends

    function setRows(rowOf) {
        for (var k = 0; k < keyItems.length; ++k)
            keyItems[k].posYId = rowOf(k)
    }

    function clearSelection() {
        for (var k = 0; k < keyItems.length; ++k)
            keyItems[k].isSelect = false
    }

    function selectedMatrices() {
        var out = []
        for (var k = 0; k < keyItems.length; ++k) {
            var key = keyItems[k]
            if (key.isSelect && key.matrix >= 0)
                out.push(key.matrix)
        }
        return out
    }

    // Overlap with touching edges counted.
    function overlaps(key, x1, y1, x2, y2) {
        return key.x <= x2 && key.x + key.width >= x1 && key.y <= y2 && key.y + key.height >= y1
    }

    function frameKeys(x1, y1, x2, y2) {
        for (var k = 0; k < keyItems.length; ++k) {
            var key = keyItems[k]
            key.isFrame = overlaps(key, x1, y1, x2, y2)
        }
    }

    // The press-to-release rectangle: selects what it overlaps, then reports.
    function paintRect(x1, y1, x2, y2) {
        var l = Math.min(x1, x2), r = Math.max(x1, x2), t = Math.min(y1, y2), b = Math.max(y1, y2)
        for (var k = 0; k < keyItems.length; ++k) {
            var key = keyItems[k]
            key.isSelect = overlaps(key, l, t, r, b)
            key.isFrame = false
        }
        painted(selectedMatrices())
    }

    KeyCaps {
        id: caps
        objectName: "caps"
        anchors.fill: parent
    }

    Repeater {
        id: keyRepeater
        model: _Model_Color_T8.keyRecords
        delegate: Key_ColorPro {
            required property var modelData
            required property int index
            x: modelData.x
            y: modelData.y
            keyType: modelData.keyType
            name: modelData.name
            matrix: modelData.matrix
            swId: index
        }
    }

    // Every legend in one layer over the caps, coloured by the preview.
    PreviewLegends {
        id: legends
        objectName: "legends"
        anchors.fill: parent
        fontFamily: Look.fontFamily
        pixelSize: Look.textSize - 1
    }

    Rectangle {
        id: dragRect
        objectName: "dragRect"
        visible: paintArea.pressed
        x: Math.min(paintArea.pressX, paintArea.mouseX)
        y: Math.min(paintArea.pressY, paintArea.mouseY)
        width: Math.abs(paintArea.mouseX - paintArea.pressX)
        height: Math.abs(paintArea.mouseY - paintArea.pressY)
        color: Qt.rgba(_Model_Color_T8.paintColor.r, _Model_Color_T8.paintColor.g, _Model_Color_T8.paintColor.b, 0x80 / 255)
        border.color: _Model_Color_T8.paintColor
        border.width: 1
    }

    MouseArea {
        id: paintArea
        objectName: "paintArea"
        anchors.fill: parent
        enabled: _Model_Color_T8.paintEnabled
        hoverEnabled: true
        property real pressX: 0
        property real pressY: 0
        onPressed: function (mouse) {
            pressX = mouse.x
            pressY = mouse.y
            _Model_Color_T8.clearSelection()
            _Model_Color_T8.frameKeys(mouse.x, mouse.y, mouse.x, mouse.y)
        }
        onPositionChanged: function (mouse) {
            if (pressed)
                _Model_Color_T8.frameKeys(Math.min(pressX, mouse.x), Math.min(pressY, mouse.y),
                                          Math.max(pressX, mouse.x), Math.max(pressY, mouse.y))
            else
                _Model_Color_T8.frameKeys(mouse.x, mouse.y, mouse.x, mouse.y)
        }
        onReleased: function (mouse) {
            _Model_Color_T8.paintRect(pressX, pressY, mouse.x, mouse.y)
        }
        onExited: if (!pressed) _Model_Color_T8.frameKeys(-1, -1, -1, -1)
        // Without painting there is nothing for a frame to mark.
        onEnabledChanged: {
            if (enabled)
                return
            _Model_Color_T8.frameKeys(-1, -1, -1, -1)
            _Model_Color_T8.clearSelection()
        }
    }
}
