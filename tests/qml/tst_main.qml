import QtQuick
import QtTest

// The root scene and the model scene, loaded whole, on the real bridge and the
// simulated keyboard.
TestCase {
    id: test
    name: "MainScene"
    when: windowShown && loader.status === Loader.Ready
    width: 1000
    height: 600
    // A test case is hidden by default; the scene is shown and clicked.
    visible: true

    Loader {
        id: loader
        source: "qrc:/modules/qml/main.qml"
    }

    SignalSpy {
        id: keySpy
        target: loader.item
        signalName: "msg_KB"
    }

    property var scene: loader.item

    QtObject {
        id: focusCheck
        function inside(item, container) {
            for (var p = item; p; p = p.parent)
                if (p === container)
                    return true
            return false
        }
    }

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
    function child(name) {
        var found = findByName(scene, name)
        verify(found, "no item " + name)
        return found
    }

    // The settings page owns the animations' length; the whole scene reads it.
    function setSpeed(ms) {
        child("_Page_Globalsetting")._AnimationSpeed = ms
        compare(scene.animation_speed, ms)
    }

    function initTestCase() {
        // As the native side starts it.
        scene.setProtectUI(1)
        scene.initUI()
        // The keys are built once the opening stands still; a profile chosen
        // before that (tray, shortcut, D-Bus) reads the pages first.
        var keys = child("keyboardModel")
        compare(keys.getKey.length, 0)
        child("main_T8").switchProfile(0)
        verify(keys.getKey.length > 0)
        setSpeed(10)
        scene.setProtectUI(0)
        scene.run()
        // Opening, bars and power-on: the key page ends up shown.
        tryCompare(child("main_T8"), "curID", 0, 3000)
        tryCompare(child("pageContainer"), "contentX", 0, 3000)
        tryCompare(child("upItem"), "y", 0, 3000)
        tryCompare(child("downItem"), "y", 600 - child("downItem").height, 3000)

        // Only the page shown is built at the start; the others when first
        // needed, each reading the profile then (its keyboard picture built
        // from the hardware definition, nothing pending).
        var model = child("main_T8")
        compare(model.macroPage, null)
        compare(model.colorPage, null)
        compare(model.backLightingPage, null)
        compare(findByName(scene, "_Page_Color"), null)
        model.buildAllPages()
        verify(model.colorPage.keyModel.getKey.length > 0)
        compare(model.colorPage.pending.count, 0)
        verify(model.macroPage !== null && model.backLightingPage !== null)
    }

    function init() {
        setSpeed(10)
    }

    function test_openingEndsWithTheKeyPage() {
        verify(scene.visible)
        compare(child("main_T8").lastRequested, -1)
        verify(child("_Page_Keydefine").visible)
        verify(!child("_Page_Macro").visible)
        compare(child("_Menu_Func").x, 8)
        compare(child("_Menu_Prof").x, 1000 - child("_Menu_Prof").width - 8)
        compare(child("logo").y, 4)
        verify(!scene.isMainBackground)
    }

    function test_detectKeyboardRelaysThroughTheModelScene() {
        var modelSpy = createTemporaryObject(signalSpy, test, { target: child("main_T8"), signalName: "msg_KB" })
        keySpy.clear()
        scene.detectKeyboard(true, 4)
        scene.detectKeyboard(false, 0xE1)
        compare(keySpy.count, 2)
        compare(modelSpy.count, 2)
        compare(modelSpy.signalArguments[1][0], false)
        compare(modelSpy.signalArguments[1][1], 0xE1)
    }

    // The model scene hands its key events and key-name tables to the pages:
    // a key typed while the macro page captures arrives there with its name.
    function test_keyEventsReachTheMacroPageWithTheirNames() {
        var capture = findByName(child("_Page_Macro"), "keyCapture")
        verify(capture, "no keyCapture")
        capture.isSelect = true
        scene.detectKeyboard(true, 4)
        compare(capture.tmpKeycodeUSB, 4)
        compare(capture.tmpKeyString, "A")
        verify(!capture.isSelect)
    }

    // A page that starts an operation on the keyboard gets the root's protection.
    function test_pagesAskTheRootForProtection_data() {
        return [
            { tag: "key page", page: "_Page_Keydefine", interval: 700 },
            { tag: "colour page", page: "_Page_Color", interval: 900 }
        ]
    }
    function test_pagesAskTheRootForProtection(data) {
        child(data.page).protectRequested(data.interval)
        compare(scene.protectInterval, data.interval)
        verify(!ui_View.enabled)
        verify(child("busyIndicator").visible)
        tryVerify(function () { return ui_View.enabled }, 3000)
    }

    function test_detectMouseDoesNothing() {
        keySpy.clear()
        scene.detectMouse(true, 0xF0, 10, 20)
        compare(keySpy.count, 0)
    }

    function test_protectionDisablesViewForItsInterval() {
        scene.setProtectUI(150)
        verify(!ui_View.enabled)
        verify(child("busyIndicator").visible)
        tryVerify(function () { return ui_View.enabled }, 3000)
        verify(!child("busyIndicator").visible)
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

    // Clicks an entry of the function menu as a user would.
    function clickFunction(index) {
        mouseClick(child("fnEntry" + index))
    }

    function settle() {
        var container = child("pageContainer")
        tryVerify(function () { return !container.sliding }, 3000)
    }

    // Page i shown and requested, no slide running, the menu on it.
    function openPage(i) {
        setSpeed(10)
        settle()
        child("_Menu_Func").currentIndex = i
        child("pageContainer").show(i)
        settle()
        compare(child("main_T8").curID, i)
        compare(child("main_T8").lastRequested, i)
    }

    function test_pageSwitching() {
        var model = child("main_T8")
        var menu = child("_Menu_Func")
        openPage(0)

        clickFunction(0)                         // the open page's entry closes it
        compare(menu.currentIndex, -1)
        tryCompare(model, "curID", -1, 2000)
        verify(scene.isMainBackground)
        compare(model.lastRequested, -1)

        clickFunction(0)                         // and opens it again
        compare(model.curID, 0)
        tryCompare(child("pageContainer"), "contentX", 0, 2000)

        clickFunction(2)                         // another page: out, then in
        compare(model.curID, 0)
        compare(model.lastRequested, 2)
        tryCompare(model, "curID", 2, 2000)
        tryCompare(child("pageContainer"), "contentX", 0, 2000)
        verify(child("_Page_Color").visible)
        verify(!child("_Page_Keydefine").visible)
    }

    function test_requestsDuringSlides() {
        var model = child("main_T8")
        var container = child("pageContainer")
        openPage(0)
        setSpeed(1000)             // slides of 500 ms: room to act inside them

        // During a slide-out the newest request wins and the slide-out ends at once.
        clickFunction(1)
        compare(model.lastRequested, 1)
        compare(model.curID, 0)
        verify(container.sliding)
        clickFunction(3)
        compare(model.curID, 3)                  // slide-out completed, page 3 slides in
        compare(model.lastRequested, 3)
        verify(container.sliding)
        verify(container.contentX < 0)

        // During a slide-in the page changes and the slide-in completes.
        clickFunction(2)
        compare(model.curID, 2)
        compare(container.contentX, 0)
        verify(child("_Page_Color").visible)
    }

    function test_settingsPanelDimsTheRestAndSlides() {
        var up = child("upItem")
        var panel = child("globalPanel")
        setSpeed(1000)
        mouseClick(child("btnSetting"))
        verify(up.isGlobalSettingSelect)
        verify(panel.visible)
        compare(child("downItem").opacity, 0.2)
        verify(!child("downItem").enabled)
        verify(!child("pageContainer").enabled)
        verify(!child("_Menu_Func").enabled)
        verify(!child("_Menu_Prof").enabled)
        verify(up.enabled)

        // Closing during the opening slide completes it and then closes.
        up.isGlobalSettingSelect = false
        verify(panel.visible)
        verify(panel.contentX < 100)
        // Showing during the closing slide completes it and shows again.
        up.isGlobalSettingSelect = true
        verify(panel.visible)
        verify(panel.contentX > 300)
        // Showing again during the opening slide only completes it.
        panel.show()
        compare(panel.contentX, 0)

        setSpeed(10)
        up.isGlobalSettingSelect = false
        tryCompare(panel, "visible", false, 2000)
        compare(child("downItem").opacity, 1.0)
        verify(child("pageContainer").enabled)
    }

    // While the panel is open, Tab from the gear goes into it, and leaving
    // it reaches minimise: the top bar's other buttons do not come first.
    function test_settingsPanelComesNextInTabOrder() {
        var up = child("upItem")
        var panel = child("globalPanel")
        mouseClick(child("btnSetting"))
        tryCompare(panel, "contentX", 0, 2000)
        child("btnSetting").forceActiveFocus()
        keyClick(Qt.Key_Tab)
        var first = test.Window.activeFocusItem
        verify(focusCheck.inside(first, panel), "Tab from the gear reached " + first.objectName)
        var last = first
        for (var n = 0; n < 60 && focusCheck.inside(test.Window.activeFocusItem, panel); ++n) {
            last = test.Window.activeFocusItem
            keyClick(Qt.Key_Tab)
        }
        compare(test.Window.activeFocusItem.objectName, "btnMinimize")
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        compare(test.Window.activeFocusItem, last)
        up.isGlobalSettingSelect = false
        tryCompare(panel, "visible", false, 2000)
    }

    // Each step frames what it speaks of, on the real scene: ALL SAVE alone
    // (not ALL RESET) and the key page's ✓, then the keyboard with GAMING
    // MODE. Skip ends it from any step before the last.
    function test_guideFramesAndSkip() {
        var guide = child("firstStartGuide")
        var framed = function (name) {
            var item = child(name)
            var r = item.mapToItem(scene, 0, 0)
            var frames = guide.frames[guide.step]
            for (var i = 0; i < frames.length; ++i) {
                var f = frames[i]
                if (r.x >= f.x && r.y >= f.y && r.x + item.width <= f.x + f.width && r.y + item.height <= f.y + f.height)
                    return true
            }
            return false
        }
        var dismissed = 0
        var count = function () { ++dismissed }
        guide.dismissed.connect(count)
        guide.open()
        verify(findByName(guide, "guideSkip").visible)
        guide.step = 1
        verify(framed("btnAllSave"))
        verify(!framed("btnAllReset"))
        guide.step = 2
        verify(framed("gameMode"))
        verify(!findByName(guide, "guideSkip").visible)
        guide.step = 0
        mouseClick(findByName(guide, "guideSkip"))
        verify(!guide.visible)
        compare(dismissed, 1)
        guide.dismissed.disconnect(count)
    }

    function test_profileSwitchSendsItAndRereadsTheLighting() {
        var menu = child("_Menu_Prof")
        var target = (menu.currentIndex + 1) % 3
        simKeyboard.clearTraffic()
        mouseClick(child("profileEntry" + target))
        compare(menu.currentIndex, target)
        compare(simKeyboard.activeProfile(), target)
        var sent = simKeyboard.commands()
        compare(sent[0], 0x21)
        verify(sent.indexOf(0x88) > 0, "lighting re-read after the switch: " + sent)

        simKeyboard.clearTraffic()
        mouseClick(child("profileEntry" + target))    // the current one: nothing
        compare(simKeyboard.commands().length, 0)
    }

    // The pages' Reset/Apply frames end left of the profile menu.
    function test_buttonFramesClearOfTheProfileMenu_data() {
        return [ { tag: "keys", frame: "keyButtons" }, { tag: "colour", frame: "colorButtonFrame" },
                 { tag: "backlighting", frame: "backLightingButtonFrame" } ]
    }
    function test_buttonFramesClearOfTheProfileMenu(data) {
        var frame = windowRect(child(data.frame))
        var menu = windowRect(child("_Menu_Prof"))
        verify(frame.w > 0)
        verify(frame.x + frame.w < menu.x, data.frame + " ends at " + (frame.x + frame.w)
                                           + ", the profile menu starts at " + menu.x)
    }

    // Each lighting page's frame counts that page's edits on its Apply, and
    // drops the count when they are taken back.
    function test_buttonFramesCountThePagesEdits_data() {
        return [ { tag: "colour", page: "_Page_Color", frame: "colorButtonFrame" },
                 { tag: "backlighting", page: "_Page_BackLighting", frame: "backLightingButtonFrame" } ]
    }
    function test_buttonFramesCountThePagesEdits(data) {
        var page = child(data.page), frame = child(data.frame)
        var was = page.brightSlider.getCurIndex()
        page.brightSlider.setCurIndex(was === 1 ? 2 : 1)
        page.pending.refresh()
        verify(page.pending.count > 0)
        compare(frame.badge.count, page.pending.count)
        compare(frame.applyButton.objectName, "applyButton")
        page.brightSlider.setCurIndex(was)
        page.pending.refresh()
        compare(frame.badge.count, 0)
    }

    function openContextMenu(index) {
        var entry = child("profileEntry" + index)
        mouseMove(entry, 30, 10)                      // a real pointer moves there first
        mouseClick(entry, 30, 10, Qt.RightButton)
        var menu = child("contextMenu")
        tryCompare(menu, "opacity", 1, 2000)
        return menu
    }

    function windowRect(item) {
        var p = item.mapToItem(null, 0, 0)
        return { x: p.x, y: p.y, w: item.width, h: item.height }
    }
    function litContextRows() {
        var lit = []
        for (var k = 0; k < 4; ++k)
            if (Qt.colorEqual(child("contextLabel" + k).color, scene.globalSetting_color))
                lit.push(k)
        return lit
    }

    // Opened on each profile: beside it, covering no entry, inside the window,
    // the four rows in order, none lit until the pointer is over it.
    function test_contextMenuBesideItsEntry_data() {
        return [ { tag: "P01", entry: 0 }, { tag: "P02", entry: 1 }, { tag: "P03", entry: 2 },
                 { tag: "P04", entry: 3 }, { tag: "P05", entry: 4 } ]
    }

    function test_contextMenuBesideItsEntry(data) {
        var count = 0
        while (findByName(scene, "profileEntry" + count))
            ++count
        if (data.entry >= count)
            skip("the keyboard has " + count + " profiles")
        var menu = openContextMenu(data.entry)
        var m = windowRect(menu)
        verify(m.x >= 0 && m.y >= 0 && m.x + m.w <= 1000 && m.y + m.h <= 600, JSON.stringify(m))
        for (var k = 0; k < count; ++k) {
            var e = windowRect(child("profileEntry" + k))
            verify(m.x + m.w <= e.x || m.x >= e.x + e.w || m.y + m.h <= e.y || m.y >= e.y + e.h,
                   "covers P0" + (k + 1))
        }
        var own = windowRect(child("profileEntry" + data.entry))
        compare(m.y, own.y)                           // LOAD level with the entry
        verify(own.x - (m.x + m.w) >= 0 && own.x - (m.x + m.w) <= 8, "beside it: " + JSON.stringify(m))

        var labels = ["LOAD", "SAVE", "RESET", "CANCEL"]
        for (k = 0; k < 4; ++k) {
            var row = windowRect(child("contextEntry" + k))
            compare(row.y, m.y + 20 * k)
            compare(row.h, 20)
            compare(child("contextLabel" + k).text, labels[k])
            verify(child("contextLabel" + k).implicitWidth + 8 <= m.w, labels[k] + " fits")
        }
        // The pointer still rests on the profile entry.
        wait(50)
        compare(litContextRows(), [])
        mouseMove(child("contextEntry1"), 10, 10)
        tryCompare(child("contextLabel1"), "color", scene.globalSetting_color)
        compare(litContextRows(), [1])
        mouseClick(child("contextEntry3"))            // CANCEL
        tryCompare(menu, "visible", false, 2000)
    }

    Component {
        id: brightFill
        Rectangle { color: "white"; z: 5 }
    }

    // Nothing below the menu shows through it.
    function test_contextMenuIsOpaque() {
        var menu = openContextMenu(2)
        var prof = child("_Menu_Prof")
        var m = windowRect(menu)
        mouseMove(test, 500, 580)                     // off the menu's rows
        // Left of the centred label, inside the frame.
        var px = m.x + 3, py = m.y + 10
        wait(50)
        var bare = grabImage(test).pixel(px, py)
        var fill = createTemporaryObject(brightFill, prof,
                                         { x: menu.x, y: menu.y, width: menu.width, height: menu.height })
        verify(fill)
        wait(50)
        var over = grabImage(test).pixel(px, py)
        verify(over.r < 0.5, "white shows through: " + over)
        compare(String(over), String(bare))
        mouseClick(child("contextEntry3"))
        tryCompare(menu, "visible", false, 2000)
    }

    function test_contextMenuOnANonCurrentProfile() {
        var menu = child("_Menu_Prof")
        var current = menu.currentIndex
        var other = (current + 1) % 4
        var context = openContextMenu(other)
        compare(menu.currentIndex, current)

        simKeyboard.clearTraffic()
        testDialogs.reset()
        mouseClick(child("contextEntry2"))            // RESET: the file only
        tryCompare(context, "visible", false, 2000)
        compare(simKeyboard.commands().indexOf(0x21), -1)
        compare(menu.currentIndex, current)

        openContextMenu(other)
        mouseClick(child("contextEntry0"))            // LOAD, the dialog cancelled
        compare(testDialogs.asked, 1)
        compare(simKeyboard.commands().indexOf(0x21), -1)

        openContextMenu(other)
        mouseClick(child("contextEntry3"))            // CANCEL
        tryCompare(context, "visible", false, 2000)
        compare(testDialogs.asked, 1)
    }

    // Cancel on the shown profile changes nothing; a RESET that happens
    // sends what differs to the profile the keyboard is on, no switch.
    function test_contextMenuOnTheCurrentProfile() {
        var menu = child("_Menu_Prof")
        var current = menu.currentIndex
        var colours = []
        for (var c = 0; c < 21; ++c)
            colours.push(c + 1)
        ui_View.ui_30H_SetColor(colours)   // differs from the factory table
        tryVerify(function () { return !ui_View.applying }, 3000)

        testDialogs.reset()
        simKeyboard.clearTraffic()
        var context = openContextMenu(current)
        mouseClick(child("contextEntry0"))            // LOAD, the dialog cancelled
        compare(testDialogs.asked, 1)
        testDialogs.confirmAnswer = false
        openContextMenu(current)
        mouseClick(child("contextEntry2"))            // RESET, answered Cancel
        testDialogs.confirmAnswer = true
        tryCompare(context, "visible", false, 2000)
        wait(100)
        compare(simKeyboard.commands(), [])
        compare(ui_View.ui_B0H_GetColor().slice(0, 3), [1, 2, 3])

        openContextMenu(current)
        mouseClick(child("contextEntry2"))            // RESET, answered Reset
        tryVerify(function () { return simKeyboard.commands().indexOf(0x30) >= 0 }, 3000)
        tryVerify(function () { return !ui_View.applying }, 3000)
        compare(simKeyboard.commands().indexOf(0x21), -1, "wire: " + simKeyboard.commands())
        compare(simKeyboard.activeProfile(), current)
        verify(ui_View.ui_B0H_GetColor()[0] !== 1)
    }

    function test_allResetAndAllSaveProtectAndSignalInOrder() {
        var down = child("downItem")
        var order = []
        var names = ["btnTotalResetClicked", "btnTotalLedApplyClicked", "btnTotalBlgApplyClicked", "btnTotalKeyApplyClicked"]
        var handlers = names.map(function (n) {
            var h = function () { order.push(n + (ui_View.enabled ? "" : " protected")) }
            down[n].connect(h)
            return h
        })
        mouseClick(child("btnAllReset"))
        compare(scene.protectInterval, 800)
        mouseClick(child("btnAllSave"))
        compare(scene.protectInterval, 2000)
        for (var i = 0; i < names.length; ++i)
            down[names[i]].disconnect(handlers[i])
        compare(order, ["btnTotalResetClicked protected", "btnTotalLedApplyClicked protected",
                        "btnTotalBlgApplyClicked protected", "btnTotalKeyApplyClicked protected"])
        tryVerify(function () { return ui_View.enabled }, 4000)
    }

    // A write that a timer issues while "ALL SAVE" waits for the link
    // lands after its last command, not between two of its pages.
    function test_allSaveIsOneOperationOnTheWire() {
        var sentDuring = false
        var timer = Qt.createQmlObject("import QtQuick; Timer { interval: 0 }", test)
        timer.triggered.connect(function () {
            sentDuring = !ui_View.enabled   // still under the save's protection
            ui_View.ui_04H_SetButtonSensitivity(3)
        })
        simKeyboard.clearTraffic()
        timer.start()
        mouseClick(child("btnAllSave"))
        tryVerify(function () { return simKeyboard.commands().indexOf(0x04) >= 0 }, 3000)
        timer.destroy()
        verify(sentDuring, "the timer did not fire while the save ran")
        var sent = simKeyboard.commands()
        compare(sent.indexOf(0x04), sent.length - 1, "wire: " + sent)
        verify(sent.indexOf(0x0D) >= 0 && sent.indexOf(0x30) >= 0, "wire: " + sent)
        tryVerify(function () { return ui_View.enabled }, 4000)
    }

    function test_skinAndLanguageReachTheMenus() {
        var fn = child("_Menu_Func")
        scene.translateStrings("000000")
        compare(fn.labels[3], "SENSOR")              // string 86 of the built-in table
        child("_Page_Globalsetting").skin_No = 2
        compare(scene.skin_No, 2)
        compare(scene.skinPath, "file:modules/img/skin2/")
        scene.setSkin()
        compare(fn.iconSkin, 2)
        // Every entry's icon follows, SENSOR's too.
        for (var i = 0; i < 4; ++i)
            verify(String(findByName(child("fnEntry" + i), "fnIcon").source).indexOf("/skin2/") >= 0, "entry " + i)
        child("_Page_Globalsetting").skin_No = 1
        scene.setSkin()
    }

    function test_z_closeShrinksThenClosesWindow() {
        testWindow.show()
        scene.close()
        tryCompare(scene, "height", 0, 3000)
        tryCompare(testWindow, "visible", false, 3000)
    }

    Component {
        id: signalSpy
        SignalSpy { }
    }
}
