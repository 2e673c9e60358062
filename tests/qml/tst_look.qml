import QtQuick
import QtTest
import modules.qml

// The shared look's first state is kept in Look alone: the settings page
// starts from it, and reset() goes back to it.
SceneTestCase {
    id: tc
    name: "Look"

    Component {
        id: pageComponent
        Page_Globalsetting { }
    }

    function drawn() {
        return { skinNo: Look.skinNo, textSize: Look.textSize, textColor: String(Look.textColor),
                 textColorEnable: String(Look.textColorEnable), textColorDisable: String(Look.textColorDisable),
                 textBrightness: Look.textBrightness, fontFamily: Look.fontFamily,
                 animationSpeed: Look.animationSpeed, isCustomBackground: Look.isCustomBackground,
                 backgroundUrl: String(Look.backgroundUrl) }
    }

    // A settings page that has read no settings file yet changes nothing
    // the scene draws: its first values are the look's own.
    function test_settingsPageStartsFromTheLook() {
        Look.reset()
        var before = drawn()
        var page = createTemporaryObject(pageComponent, tc)
        verify(page)
        compare(JSON.stringify(drawn()), JSON.stringify(before))
    }

    // After reset() the look is the first one again, and the skin's own
    // colours follow a later change of skin, as they do at the start.
    function test_resetReturnsToTheFirstLook() {
        Look.reset()
        var first = drawn()
        Look.skinNo = 2
        Look.textSize = 14
        Look.textColor = "#80FF0000"
        Look.textColorEnable = "#FF123456"
        Look.textColorDisable = "#40FFFFFF"
        Look.textBrightness = 45
        Look.fontFamily = "DejaVu Sans"
        Look.animationSpeed = 10
        Look.isCustomBackground = true
        Look.backgroundUrl = "file:/tmp/x.png"
        Look.reset()
        compare(JSON.stringify(drawn()), JSON.stringify(first))

        Look.skinNo = 2
        verify(Qt.colorEqual(Look.textColor, Look.skinTextColor), String(Look.textColor))
        verify(Qt.colorEqual(Look.textColorEnable, Look.skinIdleColor), String(Look.textColorEnable))
        verify(!Qt.colorEqual(Look.textColorEnable, first.textColorEnable))
        Look.reset()
    }
}
