import QtQuick
import QtTest

Item {
    width: 1000
    height: 600

    Loader {
        id: loader
        source: "qrc:/modules/qml/main.qml"
        onLoaded: item.animation_speed = 10
    }

    SignalSpy {
        id: keySpy
        target: loader.item
        signalName: "msg_KB"
    }

    TestCase {
        name: "MainScene"
        when: loader.status === Loader.Ready
        property var scene: loader.item

        function findByName(item, name) {
            if (item.objectName === name)
                return item
            for (var i = 0; i < item.children.length; ++i) {
                var found = findByName(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }

        function test_1_startsInvisible() {
            compare(scene.visible, false)
            compare(scene.width, 1000)
            compare(scene.height, 600)
        }

        function test_detectKeyboardRelaysAsSignal() {
            keySpy.clear()
            scene.detectKeyboard(true, 4)
            scene.detectKeyboard(false, 0xE1)
            compare(keySpy.count, 2)
            compare(keySpy.signalArguments[0][0], true)
            compare(keySpy.signalArguments[0][1], 4)
            compare(keySpy.signalArguments[1][0], false)
            compare(keySpy.signalArguments[1][1], 0xE1)
        }

        function test_detectMouseDoesNothing() {
            keySpy.clear()
            scene.detectMouse(true, 0xF0, 10, 20)
            compare(keySpy.count, 0)
        }

        function test_protectionDisablesViewForItsInterval() {
            scene.visible = true
            scene.setProtectUI(150)
            verify(!ui_View.enabled)
            verify(findByName(scene, "busyIndicator").visible)
            tryVerify(function () { return ui_View.enabled }, 3000)
            verify(!findByName(scene, "busyIndicator").visible)
        }

        function test_protectionRestartsOnlyForANewInterval() {
            scene.setProtectUI(400)
            wait(200)
            scene.setProtectUI(400)          // same interval: the count goes on
            wait(300)
            verify(ui_View.enabled)
            scene.setProtectUI(300)
            wait(150)
            scene.setProtectUI(600)          // new interval: counts again from now
            wait(400)
            verify(!ui_View.enabled)
            tryVerify(function () { return ui_View.enabled }, 3000)
        }

        function test_runShowsSceneAndSlidesBarsIn() {
            scene.run()
            tryCompare(scene, "visible", true)
            tryCompare(findByName(scene, "upItem"), "y", 0, 3000)
        }

        function test_z_closeShrinksThenClosesWindow() {
            testWindow.show()
            scene.close()
            tryCompare(scene, "height", 0, 3000)
            tryCompare(testWindow, "visible", false, 3000)
        }
    }
}
