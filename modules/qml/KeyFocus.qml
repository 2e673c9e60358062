pragma Singleton
import QtQuick

// Keyboard use of the scene. The rings show only while the focus moves by
// keyboard (the native side clears this on a click); a focused control takes
// Enter, Return and Space as a click.
QtObject {
    property bool ringsShown: false

    function isPress(event) {
        return !event.isAutoRepeat && (event.key === Qt.Key_Space || event.key === Qt.Key_Return
                                       || event.key === Qt.Key_Enter)
    }

    // Enter, Return or Space do what a click does: `action` runs and the
    // event is taken. True when the key was one of them.
    function pressWith(event, action) {
        if (!isPress(event))
            return false
        event.accepted = true
        action()
        return true
    }

    // -1, 0 or 1 for the arrow keys that step back or on along `orientation`.
    function step(event, orientation) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return 0
        var back = orientation === Qt.Vertical ? Qt.Key_Up : Qt.Key_Left
        var on = orientation === Qt.Vertical ? Qt.Key_Down : Qt.Key_Right
        return event.key === back ? -1 : (event.key === on ? 1 : 0)
    }

    // Up and Down give the focus to the item before or after `index` in
    // `repeater` (at either end it stays). True when the key was one of them.
    function stepAlong(event, repeater, index) {
        var d = step(event, Qt.Vertical)
        if (d === 0)
            return false
        event.accepted = true
        var next = repeater.itemAt(index + d)
        if (next)
            next.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    // The item of `items` nearest to `cur` in the arrow's direction (dx or dy
    // is -1 or 1): Left and Right stay within cur's row. Null when none.
    function nearest(cur, items, dx, dy) {
        var cx = cur.x + cur.width / 2, cy = cur.y + cur.height / 2
        var best = null, bestScore = 0
        for (var j = 0; j < items.length; ++j) {
            var item = items[j]
            if (item === cur)
                continue
            var ix = item.x + item.width / 2 - cx, iy = item.y + item.height / 2 - cy
            var along = dx !== 0 ? ix * dx : iy * dy
            var across = dx !== 0 ? Math.abs(iy) : Math.abs(ix)
            if (along < 1 || (dx !== 0 && across >= cur.height / 2))
                continue
            var score = along + 2 * across
            if (best === null || score < bestScore) {
                best = item
                bestScore = score
            }
        }
        return best
    }
}
