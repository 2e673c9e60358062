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

    // -1, 0 or 1 for the arrow keys that step back or on along `orientation`.
    function step(event, orientation) {
        if (event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
            return 0
        var back = orientation === Qt.Vertical ? Qt.Key_Up : Qt.Key_Left
        var on = orientation === Qt.Vertical ? Qt.Key_Down : Qt.Key_Right
        return event.key === back ? -1 : (event.key === on ? 1 : 0)
    }
}
