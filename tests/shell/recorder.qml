import QtQuick

// Stands in for the scene's root: records every call the native side makes.
Item {
    width: 1000
    height: 600
    property var calls: []
    // Read and written by the window's key filter; the keys that reach the scene are noted.
    property bool capturingKeys: false
    property bool focusFromKeyboard: false
    focus: true
    Keys.onPressed: function (event) { note("key:" + event.key) }
    function note(text) { calls = calls.concat([text]) }
    function setProtectUI(interval) { note("setProtectUI:" + interval) }
    function initUI() { note("initUI") }
    function zzzMorvel() { note("zzzMorvel") }
    function run() { note("run") }
    function showGuide() { note("showGuide") }
    function close() { note("close") }
    function detectKeyboard(isDown, usbCode) { note("detectKeyboard:" + isDown + ":" + usbCode) }
    function detectMouse(isDown, buttonCode, x, y) { note("detectMouse:" + isDown + ":" + buttonCode + ":" + x + ":" + y) }
}
