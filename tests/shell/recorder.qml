import QtQuick
import Korvan.Seam

// Stands in for the scene's root: records every call the native side makes.
Item {
    width: 1000
    height: 600
    property var calls: []
    // The keys that reach the scene are noted.
    focus: true
    Keys.onPressed: function (event) { note("key:" + event.key) }
    function note(text) { calls = calls.concat([text]) }
    function setProtectUI(interval) { note("setProtectUI:" + interval) }
    function initUI() { note("initUI") }
    function zzzMorvel() { note("zzzMorvel") }
    function run() { note("run") }
    Connections {
        target: Seam
        function onGuideRequested() { note("showGuide") }
        function onProfileRequested(index) { note("profileRequested:" + index) }
        function onSaveAllRequested() { note("saveAll") }
        function onEscapePressed() { note("escape") }
        function onSessionEnding() { note("sessionEnding") }
    }
    function close() { note("close") }
    function detectKeyboard(isDown, usbCode) { note("detectKeyboard:" + isDown + ":" + usbCode) }
    function detectMouse(isDown, buttonCode, x, y) { note("detectMouse:" + isDown + ":" + buttonCode + ":" + x + ":" + y) }
}
