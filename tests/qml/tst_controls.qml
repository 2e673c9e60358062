import QtQuick
import QtTest
import modules.qml

// The common controls alone, reading the shared look and texts, with the
// real key-name tables.
SceneTestCase {
    id: testRoot
    name: "Controls"
    width: 800

    KeyCodeString { id: keyCodeString }
    // Stands in for the model scene, which relays the keyboard hook's events.
    Item {
        id: keySource
        signal msg_KB(bool isDown, int usbCode)
    }

    Slider { id: slider; x: 20; y: 20 }
    Slider_11 { id: slider11; x: 200; y: 20 }
    SteeringWheel { id: wheel; x: 20; y: 60 }
    Button_2state { id: button; x: 100; y: 60; width: 40; height: 20 }
    Checkbox { id: checkbox; x: 160; y: 60; chkStr: "RUN"; isMacroMode: true }
    RadioButton { id: radio; x: 160; y: 90; chkStr: "ONE"; index: 3 }
    KeyInput { id: keyInput; x: 20; y: 140; keyCodeString: keyCodeString; keyEvents: keySource }
    KeyInput_2 { id: keyInput2; x: 100; y: 140; keyCodeString: keyCodeString }
    ComboBox { id: combo; x: 270; y: 140; keyCodeString: keyCodeString; keyEvents: keySource }
    ButtonGroup_4 { id: group4; x: 20; y: 180; valueForIndex: [125, 250, 500, 1000] }
    ButtonGroupPro_8 { id: group8; x: 240; y: 180; values: [400, 800, 0, 1600, 0, 0, 0, 0]; menuValues: [200, 400, 800, 1600, 3200] }
    TextInput { id: elsewhere; x: 600; y: 500; width: 50; height: 20 }

    SignalSpy { id: sliderSpy; target: slider; signalName: "sliderClicked" }
    SignalSpy { id: slider11Spy; target: slider11; signalName: "sliderClicked" }
    SignalSpy { id: wheelSpy; target: wheel; signalName: "wheelClicked" }
    SignalSpy { id: buttonSpy; target: button; signalName: "clicked" }
    SignalSpy { id: checkSpy; target: checkbox; signalName: "clicked" }
    SignalSpy { id: radioSpy; target: radio; signalName: "clicked" }
    SignalSpy { id: clearSpy; target: keyInput; signalName: "clearKey" }
    SignalSpy { id: chosenSpy; target: keyInput; signalName: "keyChosen" }
    SignalSpy { id: completeSpy; target: keyInput2; signalName: "inputComplete" }
    SignalSpy { id: comboClearSpy; target: combo; signalName: "clearKey" }
    SignalSpy { id: group4Spy; target: group4; signalName: "clicked" }
    SignalSpy { id: group8Spy; target: group8; signalName: "clicked" }
    SignalSpy { id: group8ValueSpy; target: group8; signalName: "valueChanged" }

    function initTestCase() {
        keyCodeString.initUI(ui_View.loadHWDef(), ui_View.loadUsbStr(), ui_View.loadUsbCode())
        compare(keyCodeString.keycodeTostr(4), "A")
        compare(keyCodeString.keycodeTostr(224), "L-CTRL")
        compare(keyCodeString.keycodeTostr(200), undefined)
    }

    function init() {
        resetScene()
        mouseMove(testRoot, 790, 590)           // pointer off every control
    }
    // A test that loaded a pack leaves the view's sentences English again.
    function cleanup() {
        ui_View.getGlobalStrings("031000")
    }

    function litSegments(item, count) {
        var lit = []
        for (var k = 0; k < count; ++k)
            if (String(findChild(item, "segment" + k).source).endsWith("_1.png"))
                lit.push(k)
        return lit
    }

    // ---- Slider ----

    function test_slider_releaseIndex_data() {
        return [
            { tag: "left end", x: 0, min: 0, light: false, index: 0 },
            { tag: "left end, minimum 1", x: 0, min: 1, light: false, index: 1 },
            { tag: "20 is one step", x: 20, min: 0, light: false, index: 1 },
            { tag: "21 starts the second", x: 21, min: 0, light: false, index: 2 },
            { tag: "middle", x: 70, min: 0, light: false, index: 4 },
            { tag: "right end", x: 140, min: 0, light: false, index: 7 },
            { tag: "last pixel", x: 141, min: 0, light: false, index: 7 },
            { tag: "right of the area", x: 400, min: 0, light: false, index: 7 },
            { tag: "left of the area", x: -30, min: 0, light: false, index: 0 },
            { tag: "left of the area, minimum 1", x: -30, min: 1, light: false, index: 1 }
        ]
    }

    function test_slider_releaseIndex(data) {
        slider.minIndex = data.min
        slider.isLight_Speed = data.light
        slider.setCurIndex(7)
        sliderSpy.clear()
        mousePress(slider, 70, 10)
        mouseRelease(slider, data.x, 10)
        compare(sliderSpy.count, 1)
        compare(sliderSpy.signalArguments[0][0], data.index)
        compare(slider.getCurIndex(), data.index)
    }

    // The four-segment variant: a click lights the segment under the pointer
    // and those left of it; a gap counts for the segment to its left. seg is
    // the segment the pointer is on, -1 for a gap or an end.
    function test_slider_fourSegmentHit_data() {
        return [
            { tag: "left of the area", x: -30, min: 0, seg: -1, index: 0 },
            { tag: "left end", x: 0, min: 0, seg: -1, index: 0 },
            { tag: "left end, minimum 1", x: 0, min: 1, seg: -1, index: 1 },
            { tag: "first, left edge", x: 1, min: 0, seg: 0, index: 1 },
            { tag: "first, right half", x: 30, min: 0, seg: 0, index: 1 },
            { tag: "first, right edge", x: 34, min: 0, seg: 0, index: 1 },
            { tag: "gap 1-2", x: 35, min: 0, seg: -1, index: 1 },
            { tag: "second, left edge", x: 36, min: 0, seg: 1, index: 2 },
            { tag: "second, middle", x: 52, min: 0, seg: 1, index: 2 },
            { tag: "second, right edge", x: 69, min: 0, seg: 1, index: 2 },
            { tag: "gap 2-3", x: 70, min: 0, seg: -1, index: 2 },
            { tag: "third, left edge", x: 71, min: 0, seg: 2, index: 3 },
            { tag: "third, right half", x: 100, min: 0, seg: 2, index: 3 },
            { tag: "gap 3-4", x: 105, min: 0, seg: -1, index: 3 },
            { tag: "fourth, left edge", x: 106, min: 0, seg: 3, index: 4 },
            { tag: "fourth, right edge", x: 139, min: 0, seg: 3, index: 4 },
            { tag: "right end", x: 140, min: 0, seg: -1, index: 4 },
            { tag: "right of the area", x: 400, min: 0, seg: -1, index: 4 }
        ]
    }

    function test_slider_fourSegmentHit(data) {
        slider.minIndex = data.min
        slider.isLight_Speed = true
        slider.setCurIndex(data.index === 4 ? 1 : 4)
        // The table's segment is the one drawn under the pointer.
        for (var k = 0; k < 4; ++k) {
            var s = findChild(slider, "segment" + k)
            compare(data.x >= s.x && data.x < s.x + s.width, k === data.seg, "segment " + k)
        }
        var lit = []
        for (k = 0; k < data.index; ++k)
            lit.push(k)
        sliderSpy.clear()
        // A press is taken inside the area; the release may be outside.
        mousePress(slider, Math.max(0, Math.min(140, data.x)), 10)
        mouseMove(slider, data.x, 10)
        compare(litSegments(slider, 4), lit, "while pressed")
        mouseRelease(slider, data.x, 10)
        compare(sliderSpy.count, 1)
        compare(sliderSpy.signalArguments[0][0], data.index)
        compare(slider.getCurIndex(), data.index)
        compare(litSegments(slider, 4), lit)
        slider.isLight_Speed = false
    }

    // Back to 0: a click on the only lit segment, or Home and Left by
    // keyboard, where the slider's minimum is 0.
    function test_slider_downToZero_data() {
        return [
            { tag: "click on the only lit one", from: 1, min: 0, act: "click", x: 20, index: 0 },
            { tag: "click on it, minimum 1", from: 1, min: 1, act: "click", x: 20, index: 1 },
            { tag: "click on the first of two", from: 2, min: 0, act: "click", x: 20, index: 1 },
            { tag: "press on it, release on the next", from: 1, min: 0, act: "drag", x: 50, index: 2 },
            { tag: "Home", from: 3, min: 0, act: Qt.Key_Home, index: 0 },
            { tag: "Home, minimum 1", from: 3, min: 1, act: Qt.Key_Home, index: 1 },
            { tag: "Left from 1", from: 1, min: 0, act: Qt.Key_Left, index: 0 },
            { tag: "End", from: 1, min: 0, act: Qt.Key_End, index: 4 }
        ]
    }

    function test_slider_downToZero(data) {
        slider.isLight_Speed = true
        slider.minIndex = data.min
        slider.setCurIndex(data.from)
        sliderSpy.clear()
        if (data.act === "click" || data.act === "drag") {
            mousePress(slider, 20, 10)
            mouseMove(slider, data.x, 10)
            compare(litSegments(slider, 4).length, data.index, "while pressed")
            mouseRelease(slider, data.x, 10)
        } else {
            slider.forceActiveFocus()
            keyClick(data.act)
        }
        compare(slider.getCurIndex(), data.index)
        compare(sliderSpy.count, data.index === data.from ? (data.act === "click" ? 1 : 0) : 1)
        slider.isLight_Speed = false
    }

    function test_slider_segmentsFollowIndexAndPointer() {
        slider.minIndex = 0
        slider.isLight_Speed = false
        slider.setCurIndex(3)
        compare(litSegments(slider, 7), [0, 1, 2])
        // While pressed, the segments left of the pointer light up.
        mousePress(slider, 50, 10)
        compare(litSegments(slider, 7), [0, 1, 2])
        mouseMove(slider, 110, 10)
        compare(litSegments(slider, 7), [0, 1, 2, 3, 4, 5])
        mouseRelease(slider, 110, 10)
        compare(slider.currentIndex, 6)
        compare(litSegments(slider, 7), [0, 1, 2, 3, 4, 5])

        slider.isLight_Speed = true
        slider.setCurIndex(2)
        compare(litSegments(slider, 4), [0, 1])
        var last = findChild(slider, "segment3")
        compare(last.x, 1 + 3 * 35)
        compare(last.width, 34)
        slider.isLight_Speed = false
    }

    function test_slider11_releaseIndex_data() {
        return [
            { tag: "left end", x: 0, index: 0 },
            { tag: "first segment", x: 28, index: 0 },
            { tag: "second segment", x: 29, index: 1 },
            { tag: "right end", x: 308, index: 10 },
            { tag: "left of the area", x: -20, index: 0 },
            { tag: "right of the area", x: 500, index: 10 }
        ]
    }

    function test_slider11_releaseIndex(data) {
        slider11Spy.clear()
        mousePress(slider11, 150, 10)
        mouseRelease(slider11, data.x, 10)
        compare(slider11Spy.count, 1)
        compare(slider11Spy.signalArguments[0][0], data.index)
        compare(slider11.getCurIndex(), data.index)
    }

    // ---- SteeringWheel ----

    function test_wheel_onlyArrowCellsChoose() {
        wheel.setCurIndex(1)
        wheelSpy.clear()
        mouseClick(wheel, 30, 30)               // centre
        mouseClick(wheel, 30, 5)                // upper
        compare(wheelSpy.count, 0)
        compare(wheel.getCurIndex(), 1)
        mouseClick(wheel, 8, 30)                // left
        compare(wheel.getCurIndex(), 2)
        mouseClick(wheel, 52, 30)               // right
        compare(wheel.getCurIndex(), 1)
        compare(wheelSpy.count, 2)
        compare(wheelSpy.signalArguments[0][0], 2)
        compare(wheelSpy.signalArguments[1][0], 1)
    }

    // ---- Button_2state ----

    function test_button_hoverPictureAndDisabled() {
        button.source0 = "file:idle.png"
        button.source1 = "file:hover.png"
        var picture = button.children[0]
        compare(String(picture.source), "file:idle.png")
        mouseMove(button, 10, 10)
        compare(String(picture.source), "file:hover.png")
        verify(button.mouse.containsMouse)
        buttonSpy.clear()
        mouseClick(button, 10, 10)
        compare(buttonSpy.count, 1)

        button.enabled = false
        compare(String(picture.source), "file:idle.png")
        compare(button.opacity, Look.disabledOpacity)
        mouseClick(button, 10, 10)
        compare(buttonSpy.count, 1)
        button.enabled = true
        compare(button.opacity, 1.0)
    }

    // ---- Checkbox and RadioButton ----

    function runField() { return findChild(checkbox, "runField") }

    function typeIntoRunField(keys) {
        var field = runField()
        mouseClick(field, 5, 5)
        verify(field.activeFocus)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        compare(field.text, "")
        for (var i = 0; i < keys.length; ++i)
            keyClick(keys[i])
    }

    function test_checkbox_clickToggles() {
        checkbox.isSelect = false
        checkSpy.clear()
        mouseClick(checkbox, 5, 10)
        verify(checkbox.isSelect)
        mouseClick(checkbox, 5, 10)
        verify(!checkbox.isSelect)
        compare(checkSpy.count, 2)
        compare(checkSpy.signalArguments[0][0], true)
        compare(checkSpy.signalArguments[1][0], false)
    }

    function test_checkbox_runCount_data() {
        return [
            { tag: "plain number, Enter", keys: "250", commit: "enter", times: 250 },
            { tag: "zero is raised to 1", keys: "0", commit: "enter", times: 1 },
            { tag: "empty is raised to 1", keys: "", commit: "enter", times: 1 },
            { tag: "at most five digits", keys: "123456", commit: "enter", times: 12345 },
            { tag: "above 65535 is limited", keys: "70000", commit: "enter", times: 65535 },
            { tag: "largest", keys: "65535", commit: "cancelInput", times: 65535 },
            { tag: "cancelInput commits", keys: "42", commit: "cancelInput", times: 42 },
            { tag: "focus moving away commits", keys: "17", commit: "focusAway", times: 17 }
        ]
    }

    function test_checkbox_runCount(data) {
        checkbox.macroRunTimes = 3
        typeIntoRunField(data.keys)
        if (data.commit === "enter")
            keyClick(Qt.Key_Return)
        else if (data.commit === "cancelInput")
            checkbox.cancelInput()
        else
            elsewhere.forceActiveFocus()
        verify(!runField().activeFocus)
        compare(checkbox.macroRunTimes, data.times)
        compare(runField().text, String(data.times))
    }

    function test_checkbox_runCountShowsOutsideChanges() {
        checkbox.macroRunTimes = 9
        compare(runField().text, "9")
        checkbox.cancelInput()                  // not editing: nothing to commit
        compare(checkbox.macroRunTimes, 9)
    }

    // The frame around the count comes from the language in force.
    function test_checkbox_runFrameTexts_data() {
        return [
            { tag: "built-in", code: "", before: "---RUN【 ", after: " 】TIMES", name: "RUN TIMES" },
            { tag: "025208", code: "025208", before: "---播放【 ", after: " 】次", name: "播放次數" },
            { tag: "042000", code: "042000", before: "---ABSPIELEN【 ", after: " 】MAL", name: "ANZAHL DER WIEDERGABEN" }
        ]
    }
    function test_checkbox_runFrameTexts(data) {
        if (data.code !== "")
            Texts.strings = ui_View.getGlobalStrings(data.code)
        var row = runField().parent.parent
        compare(row.children[0].text, data.before)
        compare(row.children[2].text, data.after)
        compare(runField().Accessible.name, data.name)
    }

    function test_radio_reportsIndexWithoutToggling() {
        radio.isSelect = false
        radioSpy.clear()
        mouseClick(radio, 5, 10)
        compare(radioSpy.count, 1)
        compare(radioSpy.signalArguments[0][0], 3)
        verify(!radio.isSelect)
    }

    // ---- KeyInput ----

    function test_keyInput_setKeycode_data() {
        return [
            { tag: "named key", code: 4, keycode: 4, name: "A" },
            { tag: "modifier", code: 224, keycode: 224, name: "L-CTRL" },
            { tag: "code without a name", code: 200, keycode: -1, name: "" },
            { tag: "none", code: -1, keycode: -1, name: "" }
        ]
    }

    function test_keyInput_setKeycode(data) {
        keyInput.setKeycodeUSB(5)
        keyInput.setKeycodeUSB(data.code)
        compare(keyInput.keycodeUSB, data.keycode)
        compare(keyInput.keyname, data.name)
        compare(findChild(keyInput, "shownText").text, data.keycode === -1 ? "【 KEYS 】" : data.name)
    }

    function test_keyInput_hoverAndClickClear() {
        keyInput.setKeycodeUSB(4)
        var shown = findChild(keyInput, "shownText")
        compare(shown.text, "A")
        mouseMove(keyInput, 30, 10)
        compare(shown.text, "╳")
        compare(shown.color, Look.textColor)
        clearSpy.clear()
        mouseClick(keyInput, 30, 10)
        compare(keyInput.keycodeUSB, -1)
        compare(clearSpy.count, 1)
        mouseMove(testRoot, 790, 590)
        compare(shown.text, "【 KEYS 】")
        compare(shown.color, Look.textColorEnable)
        keyInput.isIn = true
        compare(shown.color, Look.textColor)
        keyInput.isIn = false
    }

    // By keyboard: the key that starts the capture is not taken even when its
    // key-down reaches the hook late; the next key is, Tab and Enter too.
    function test_keyInput_captureByKeyboard_data() {
        return [
            { tag: "Tab", start: Qt.Key_Return, startUsage: 0x28, late: true, usage: 0x2B, name: "TAB" },
            { tag: "Enter after Space", start: Qt.Key_Space, startUsage: 0x2C, late: false, usage: 0x28, name: "ENTER" },
            { tag: "a letter", start: Qt.Key_Return, startUsage: 0x28, late: false, usage: 4, name: "A" }
        ]
    }

    function test_keyInput_captureByKeyboard(data) {
        keyInput.setKeycodeUSB(5)
        keyInput.forceActiveFocus()
        chosenSpy.clear()
        clearSpy.clear()
        keyPress(data.start)
        keyRelease(data.start)
        verify(keyInput.capturing)
        compare(findChild(keyInput, "shownText").text, "PRESS A KEY")
        if (data.late)
            keySource.msg_KB(true, data.startUsage)
        keySource.msg_KB(false, data.startUsage)
        keySource.msg_KB(true, 200)              // no name: still asking
        verify(keyInput.capturing)
        keyPress(Qt.Key_Tab)                     // the scene's own event stays in the box
        keyRelease(Qt.Key_Tab)
        verify(keyInput.activeFocus)
        keySource.msg_KB(true, data.usage)
        verify(!keyInput.capturing)
        compare(keyInput.keycodeUSB, data.usage)
        compare(findChild(keyInput, "shownText").text, data.name)
        compare(chosenSpy.count, 1)
        compare(chosenSpy.signalArguments[0][0], data.usage)
        compare(clearSpy.count, 0)
        keySource.msg_KB(true, 6)                // capture over: ignored
        compare(keyInput.keycodeUSB, data.usage)
    }

    function test_keyInput_escapeCancelsDeleteClears() {
        keyInput.setKeycodeUSB(4)
        keyInput.forceActiveFocus()
        chosenSpy.clear()
        clearSpy.clear()
        keyClick(Qt.Key_Return)
        verify(keyInput.capturing)
        keySource.msg_KB(true, 0x29)             // the hook's Esc is not a choice
        keyClick(Qt.Key_Escape)
        verify(!keyInput.capturing)
        compare(keyInput.keycodeUSB, 4)
        keySource.msg_KB(true, 6)
        compare(keyInput.keycodeUSB, 4)
        compare(chosenSpy.count, 0)
        keyClick(Qt.Key_Return)
        elsewhere.forceActiveFocus()             // leaving the box ends the capture too
        verify(!keyInput.capturing)
        keyInput.forceActiveFocus()
        keyClick(Qt.Key_Delete)
        compare(keyInput.keycodeUSB, -1)
        compare(clearSpy.count, 1)
    }

    // ---- KeyInput_2 ----

    function test_keyInput2_captureTakesFirstEventDownOrUp_data() {
        return [
            { tag: "key-up first", down: false, code: 4, held: 4, text: "KEY 【 A 】" },
            { tag: "key-down", down: true, code: 225, held: 225, text: "KEY 【 L-SHIFT 】" },
            { tag: "code without a name", down: true, code: 200, held: 0, text: "KEY【 PRESS ANY 】" },
            { tag: "negative code", down: true, code: -1, held: 0, text: "KEY【 PRESS ANY 】" }
        ]
    }

    function test_keyInput2_captureTakesFirstEventDownOrUp(data) {
        keyInput2.setKeycodeUSB(5)
        mouseClick(keyInput2, 70, 10)
        verify(keyInput2.isSelect)
        compare(keyInput2.tmpKeycodeUSB, 0)     // the click empties it
        compare(keyInput2.text, "KEY【 PRESS ANY 】")
        completeSpy.clear()
        keyInput2.detectKeyboard(data.down, data.code)
        verify(!keyInput2.isSelect)
        compare(keyInput2.tmpKeycodeUSB, data.held)
        compare(keyInput2.text, data.text)
        compare(completeSpy.count, 1)
        compare(completeSpy.signalArguments[0][0], data.code)
        // Capturing has ended: the next event is not taken.
        keyInput2.detectKeyboard(true, 6)
        compare(keyInput2.tmpKeycodeUSB, data.held)
        compare(completeSpy.count, 1)
    }

    function test_keyInput2_clickTogglesCapture() {
        keyInput2.setKeycodeUSB(4)
        mouseClick(keyInput2, 70, 10)
        verify(keyInput2.isSelect)
        mouseClick(keyInput2, 70, 10)
        verify(!keyInput2.isSelect)
        compare(keyInput2.tmpKeycodeUSB, 0)
        keyInput2.detectKeyboard(true, 4)
        compare(keyInput2.tmpKeycodeUSB, 0)
    }

    function test_keyInput2_packTexts_data() {
        return [
            { tag: "025208", code: "025208", empty: "按鍵【 輸入按鍵 】", held: "按鍵【 A 】" },
            { tag: "111000", code: "111000", empty: "TECLA【 PULSE UNA 】", held: "TECLA 【 A 】" }
        ]
    }
    function test_keyInput2_packTexts(data) {
        Texts.strings = ui_View.getGlobalStrings(data.code)
        keyInput2.setKeycodeUSB(-1)
        compare(keyInput2.text, data.empty)
        keyInput2.setKeycodeUSB(4)
        compare(keyInput2.text, data.held)
        compare(keyInput2.tmpKeyString, "A")
    }

    // ---- ComboBox ----

    function codes() { return [combo.keycodeUSB0, combo.keycodeUSB1, combo.keycodeUSB2] }

    function test_combo_captureSequence() {
        combo.isIn = false
        combo.keyname = "A+B"
        keySource.msg_KB(true, 4)                // not capturing: ignored
        compare(combo.keyname, "A+B")
        compare(combo.keyCount, 0)

        mouseClick(combo, 60, 11)
        verify(combo.isIn)
        compare(combo.keyname, "【 COMBO KEY 】")
        compare(codes(), [0, 0, 0])
        compare(combo.keyCount, 0)

        keySource.msg_KB(false, 224)             // key-ups are not taken
        compare(combo.keyname, "【 COMBO KEY 】")
        keySource.msg_KB(true, 224)
        compare(combo.keyname, "L-CTRL")
        keySource.msg_KB(true, 200)              // no name: not taken
        compare(combo.keyCount, 1)
        keySource.msg_KB(true, 225)
        compare(combo.keyname, "L-CTRL+L-SHIFT")
        keySource.msg_KB(true, 4)
        compare(combo.keyname, "L-CTRL+L-SHIFT+A")
        compare(codes(), [224, 225, 4])
        compare(combo.keyCount, 3)
        keySource.msg_KB(true, 5)                // a fourth changes nothing
        compare(combo.keyname, "L-CTRL+L-SHIFT+A")
        compare(codes(), [224, 225, 4])
        compare(combo.keyCount, 3)

        comboClearSpy.clear()
        mouseClick(findChild(combo, "applyButton"), 11, 11)
        verify(!combo.isIn)
        compare(comboClearSpy.count, 1)
        keySource.msg_KB(true, 6)
        compare(combo.keyname, "L-CTRL+L-SHIFT+A")
        compare(codes(), [224, 225, 4])
    }

    function test_combo_captureTextFromTable() {
        var table = []
        for (var i = 0; i < 115; ++i)
            table.push("S" + i)
        Texts.strings = table
        mouseClick(combo, 60, 11)
        compare(combo.keyname, "【 S49 】")
        keySource.msg_KB(true, 4)
        compare(combo.keyname, "A")
        mouseClick(findChild(combo, "applyButton"), 11, 11)
    }

    function test_combo_setKeycodeNames_data() {
        return [
            { tag: "two names, third none", k: [4, 5, 0], name: "A+B" },
            { tag: "two names, third unnamed", k: [224, 4, 200], name: "L-CTRL+A" },
            { tag: "three names", k: [224, 225, 4], name: "L-CTRL+L-SHIFT+A" },
            { tag: "one name only", k: [4, 0, 0], name: "unchanged" },
            { tag: "first without a name", k: [0, 5, 6], name: "unchanged" },
            { tag: "second without a name", k: [4, 0, 6], name: "unchanged" }
        ]
    }

    function test_combo_setKeycodeNames(data) {
        combo.isIn = false
        combo.keyname = "unchanged"
        combo.keycodeUSB0 = 7
        combo.keycodeUSB1 = 8
        combo.keycodeUSB2 = 9
        combo.keyCount = 2
        combo.setKeycodeUSB(data.k[0], data.k[1], data.k[2])
        compare(combo.keyname, data.name)
        compare(codes(), [7, 8, 9])
        compare(combo.keyCount, 2)
    }

    // ---- button groups ----

    function test_group4_clickMakesCurrent() {
        group4.setCurIndex(0)
        group4Spy.clear()
        mouseClick(group4, 1 + 2 * 50 + 24, 13)
        compare(group4.getCurIndex(), 2)
        compare(group4Spy.count, 1)
        compare(group4Spy.signalArguments[0][0], 2)
    }

    function test_group8_cellsAndValueMenu() {
        group8Spy.clear()
        group8ValueSpy.clear()
        mouseClick(group8, 1 + 2 * 50 + 15, 13)       // value 0: shows ×, not clickable
        compare(group8Spy.count, 0)
        mouseClick(group8, 1 + 1 * 50 + 15, 13)
        compare(group8Spy.count, 1)
        compare(group8.currentIndex, 1)

        // "▼" of cell 2, then the fifth menu value (3200: row 1, column 1).
        mouseClick(group8, 1 + 2 * 50 + 42, 13)
        mouseClick(group8, 1 + 2 * 50 + 3 + 41 + 20, 24 + 1 + 3 + 19 + 9)
        compare(group8ValueSpy.count, 1)
        compare(group8ValueSpy.signalArguments[0][0], 2)
        compare(group8ValueSpy.signalArguments[0][1], 3200)
        compare(group8.values[2], 3200)
        mouseClick(group8, 1 + 2 * 50 + 15, 13)       // now clickable
        compare(group8Spy.count, 2)
        compare(group8.currentIndex, 2)
        // The cell follows the group's list again.
        group8.values = [400, 800, 0, 1600, 0, 0, 0, 0]
        mouseClick(group8, 1 + 2 * 50 + 15, 13)
        compare(group8Spy.count, 2)
    }
}
