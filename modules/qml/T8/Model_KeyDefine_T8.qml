pragma ComponentBehavior: Bound
import QtQuick
import ".."
import Korvan.Formats
import "../common"

// The keyboard picture of the key assignment page, built from the hardware
// definition: one key item per key, `getKey` by matrix slot (placeholders for
// slots without a key: they always hold and send 0), the selected slot and
// dragging a key's copy onto a drop target.
Item {
    id: _Model_KeyDefine_T8

    property var getKey: []
    property int curKeyMatrix: 0
    property var dragingKey: null
    property int slotCount: 0
    // The key in this slot can be neither selected nor dragged.
    readonly property int lockedMatrix: 89

    // Where a dragged key may be dropped, and whether the pointer is over it.
    property Item dropTarget: null
    readonly property bool isOverTarget: dragCopy.visible && dragCopy.overTarget

    signal keyClicked(int matrix)
    signal keyDropped(var sourceKey)

    width: 730
    height: 232

    // hw: the hardware list as the view gives it (HardwareList reads it).
    function build(hw) {
        slotCount = HardwareList.slotCount(hw)
        cancelDrag()
        place(HardwareList.keys(hw))
    }

    // The key items from their records, then the table by slot and the size.
    function place(records) {
        keyRepeater.model = records

        var table = []
        for (var i = 0; i < slotCount; ++i)
            table[table.length] = { matrix: -1, keyCode: 0, keyCode_Default: 0 }
        var right = 0, bottom = 0
        for (var j = 0; j < keyRepeater.count; ++j) {
            var item = keyRepeater.itemAt(j) as Key_KeyDefine
            if (item.matrix >= 0 && item.matrix < slotCount)
                table[item.matrix] = item
            right = Math.max(right, item.x + item.width)
            bottom = Math.max(bottom, item.y + item.height)
        }
        getKey = table
        if (right > 0) {
            width = right + 10
            height = bottom + 10
        }
    }

    function isKey(entry) {
        return entry !== undefined && entry !== null && entry.matrix >= 0
    }

    // ---- dragging, reported by the key items ----

    function beginDrag(key, p) {
        dragingKey = key
        dragCopy.source = key
        dragCopy.grabX = p.x - key.x
        dragCopy.grabY = p.y - key.y
        dragCopy.startX = p.x
        dragCopy.startY = p.y
        dragCopy.overTarget = false
    }

    function moveDrag(p) {
        if (!dragingKey)
            return
        if (!dragCopy.visible && Math.abs(p.x - dragCopy.startX) + Math.abs(p.y - dragCopy.startY) < 4)
            return
        dragCopy.x = p.x - dragCopy.grabX
        dragCopy.y = p.y - dragCopy.grabY
        dragCopy.overTarget = pointOverTarget(p)
        dragCopy.visible = true
    }

    function endDrag(key, p, inside) {
        var over = pointOverTarget(p)
        cancelDrag()
        if (inside)
            keyClicked(key.matrix)
        else if (over)
            keyDropped(key)
    }

    function cancelDrag() {
        dragingKey = null
        dragCopy.visible = false
        dragCopy.overTarget = false
    }

    // Edges count as inside.
    function pointOverTarget(p) {
        var t = dropTarget
        if (!t || !t.visible || !t.enabled)
            return false
        var q = mapToItem(t, p.x, p.y)
        return q.x >= 0 && q.y >= 0 && q.x <= t.width && q.y <= t.height
    }

    z: dragCopy.visible ? 50 : 0

    // Keyboard: the arrows select the nearest key that way (Left and Right
    // within the row), as a click on it does.
    function keyStep(dx, dy) {
        var cur = getKey[curKeyMatrix]
        if (!isKey(cur))
            return
        var items = []
        for (var j = 0; j < keyRepeater.count; ++j) {
            var item = keyRepeater.itemAt(j) as Key_KeyDefine
            if (item && item.enabled && item.visible && item.matrix >= 0)
                items[items.length] = item
        }
        var best = KeyFocus.nearest(cur, items, dx, dy)
        if (best)
            keyClicked(best.matrix)
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Graphic
    Accessible.ignored: !visible
    Accessible.name: Texts.status("aboutKeyboard", "Keyboard")
    Keys.onPressed: function (event) {
        var dx = KeyFocus.step(event, Qt.Horizontal), dy = KeyFocus.step(event, Qt.Vertical)
        if (dx !== 0 || dy !== 0) {
            event.accepted = true
            keyStep(dx, dy)
        }
    }
    FocusRing {
        target: _Model_KeyDefine_T8.isKey(_Model_KeyDefine_T8.getKey[_Model_KeyDefine_T8.curKeyMatrix])
                ? _Model_KeyDefine_T8.getKey[_Model_KeyDefine_T8.curKeyMatrix] : null
        shown: _Model_KeyDefine_T8.activeFocus
        outset: 4
    }

    Repeater {
        id: keyRepeater
        model: []
        delegate: Key_KeyDefine {
            required property var modelData
            board: _Model_KeyDefine_T8
            x: modelData.x
            y: modelData.y
            keyType: modelData.keyType
            name: modelData.name
            matrix: modelData.matrix
            keyCode: modelData.code
            keyCode_Default: modelData.code
            enabled: modelData.matrix !== _Model_KeyDefine_T8.lockedMatrix
        }
    }

    // The moving copy of the key being dragged.
    Item {
        id: dragCopy
        objectName: "dragCopy"
        property var source: null
        property real grabX: 0
        property real grabY: 0
        property real startX: 0
        property real startY: 0
        property bool overTarget: false
        visible: false
        width: source ? source.width : 0
        height: source ? source.height : 0
        opacity: overTarget ? 0.5 : 0.9

        Image {
            source: dragCopy.source ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + dragCopy.source.keyType + "-0.png" : ""
            smooth: false
        }
        Image {
            source: dragCopy.source ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + dragCopy.source.keyType + "-1.png" : ""
            smooth: false
        }
        Text {
            anchors.fill: parent
            anchors.leftMargin: 1
            anchors.rightMargin: 1
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: dragCopy.source ? dragCopy.source.name : ""
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize - 2
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            color: Look.textColor
        }
    }
}
