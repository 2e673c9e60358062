import QtQuick
import QtTest
import modules.qml

// The notice over the page area while the keyboard is missing or cannot be
// opened, against a stand-in for ui_View.keyboardPresence.
SceneTestCase {
    name: "KeyboardMissing"

    QtObject {
        id: presence
        property int absence: 0
        readonly property bool missing: absence !== 0
        property string error: ""
        property string command: ""
        property int copies: 0
        signal changed()
        function set(a, e, c) { absence = a; error = e; command = c; changed() }
        function copyCommand() { ++copies }
    }

    KeyboardMissingPanel {
        id: panel
        x: 171
        y: 96
        width: 759
        height: 442
        presence: presence
    }

    function init() {
        resetScene()
        presence.set(0, "", "")
        presence.copies = 0
    }

    function shown(name) {
        var item = findChild(panel, name)
        verify(item, name)
        return item.visible
    }

    function test_states_data() {
        return [
            { tag: "connected", absence: 0, visible: false },
            { tag: "not found", absence: 1, visible: true, title: "Keyboard not found", command: false },
            { tag: "not accessible", absence: 2, visible: true, title: "Keyboard found but not accessible",
              command: true }
        ]
    }
    function test_states(data) {
        presence.set(data.absence, "Permission denied", "sudo true")
        compare(panel.visible, data.visible)
        if (!data.visible)
            return
        compare(findChild(panel, "missingTitle").text, data.title)
        compare(shown("missingCopy"), data.command)
        if (data.command) {
            verify(findChild(panel, "missingText").text.indexOf("Permission denied") >= 0)
            compare(findChild(panel, "missingCommand").text, "sudo true")
        }
    }

    function test_copyThenContinueUntilTheStateChanges() {
        presence.set(2, "Permission denied", "sudo true")
        var copy = findChild(panel, "missingCopy")
        mouseClick(copy)
        compare(presence.copies, 1)
        // By keyboard as well.
        var go = findChild(panel, "missingContinue")
        go.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(!panel.visible)
        // Another state brings it back: unplugged now.
        presence.set(1, "", "")
        verify(panel.visible)
        presence.set(0, "", "")
        verify(!panel.visible)
    }
}
