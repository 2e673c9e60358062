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
        Look.skinNo = 1
        Look.textSize = 11
        Look.textColor = "#FF00FFFF"
        Look.textColorEnable = "#FFAAAAAA"
        Look.textColorDisable = "#80FFFFFF"
        Look.textBrightness = 255
        Look.fontFamily = "Arial"
        Look.animationSpeed = 10
        Look.isCustomBackground = false
        Look.backgroundUrl = ""
        Texts.strings = []
        Texts.isTw = false
        Popups.openSlide = null
    }

    function init() {
        resetScene()
    }
}
