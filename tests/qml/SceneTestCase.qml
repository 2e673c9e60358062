import QtQuick
import QtTest
import modules.qml

// The root of the scene's test files: a window-sized case whose parts read
// the shared look and texts. Look and Texts outlive a test function, so each
// one starts from the program's first look, with short animations, and the
// built-in English texts.
TestCase {
    width: 1000
    height: 600
    // A test case is hidden by default; the parts under test are shown and clicked.
    visible: true
    when: windowShown

    function resetScene() {
        Look.reset()
        Look.animationSpeed = 10
        Texts.strings = []
        Texts.isTw = false
        Popups.openSlide = null
    }

    function init() {
        resetScene()
    }
}
