import QtQuick
import QtTest
import modules.qml

// The colour page alone against the real bridge on the simulated keyboard:
// what it loads, what Apply and Reset send, painting, and the preview's
// reaction to key events.
SceneTestCase {
    name: "ColorPage"

    KeyCodeString { id: keyCodeString }
    // Stands in for the model scene, which relays the keyboard hook's events.
    Item {
        id: keySource
        signal msg_KB(bool isDown, int usbCode)
    }
    Page_Color {
        id: page
        keyCodeString: keyCodeString
        keyEvents: keySource
    }
    SignalSpy { id: protectSpy; target: page; signalName: "protectRequested" }
    SignalSpy { id: tickSpy; target: page.controller; signalName: "tmrTrigged" }

    function initTestCase() {
        var hw = ui_View.loadHWDef()
        keyCodeString.initUI(hw, ui_View.loadUsbStr(), ui_View.loadUsbCode())
        page.initUI(true, hw)
    }

    // Stores a lighting record in the profile (and on the keyboard), as
    // the keyboard's own report would, and waits for its transfer.
    function storeRecord(record) {
        simKeyboard.clearTraffic()
        ui_View.ui_08H_SetLEDType(record[0], record[1], record[2], record[3], record[4], record[5], record[6])
        // A query waits for the link: the write has ended, even when the
        // keyboard held this record already.
        ui_View.ui_82H_GetKeyboardMode()
        waitForLedType(record)
    }

    function waitForLedType(record) {
        tryVerify(function () { return JSON.stringify(simKeyboard.ledType(0)) === JSON.stringify(record) },
                  3000, "lighting record " + JSON.stringify(record) + " on the keyboard, has "
                        + JSON.stringify(simKeyboard.ledType(0)))
    }

    function featureReports(code) {
        var out = []
        var records = simKeyboard.records()
        for (var i = 0; i < records.length; ++i) {
            var r = records[i]
            if (r.toDevice && r.kind === "feature" && r.bytes[1] === code)
                out.push(r.bytes)
        }
        return out
    }

    function waitForCommands(n) {
        tryVerify(function () { return simKeyboard.commands().length >= n }, 5000, "commands sent")
        wait(50)    // the last data phase
    }

    function keyOfSlot(m) { return page.keyModel.getKey[m] }

    // Matrix slots of the keys inside a model rectangle, as the page would paint.
    function dragOver(x1, y1, x2, y2) {
        mousePress(page.keyModel, x1, y1)
        mouseMove(page.keyModel, (x1 + x2) / 2, (y1 + y2) / 2)
        mouseMove(page.keyModel, x2, y2)
        mouseRelease(page.keyModel, x2, y2)
    }

    function test_1_pictureAndScriptsFromTheHardwareDefinition() {
        compare(page.keyModel.count, 105)
        compare(keyOfSlot(48).name, "A")
        compare(keyOfSlot(127).matrix, -1)      // a placeholder
        compare(page.controller.engine.keyCount, 105)
        var xs = page.keyModel.posX
        for (var i = 1; i < xs.length; ++i)
            verify(xs[i - 1] < xs[i])
        // Row 0 (Esc, F1 ... Pause) ascending, row 1 descending from the
        // numpad's "-" (slot 104), each row closed by a separator.
        var script = page.controller.engine.sweepScript()
        compare(script.slice(0, 3), [0, 1, 2])
        compare(script[16], -1)
        compare(script[17], 104)
        compare(keyOfSlot(104).posYId, 1)
    }

    function test_initReadsTheRecord_data() {
        return [
            { tag: "user picture 3, brightness 45, speed 6, left, LOOP",
              record: [0x35, 45, 6, 1, 7, 0, 0], first: 0, picture: 2, effect: -1, b: 3, s: 1, wheel: 2, k: 7 },
            { tag: "ripple, brightness 15, speed 3, right, colour 2",
              record: [0x09, 15, 3, 0, 2, 0, 0], first: 1, picture: -1, effect: 9, b: 1, s: 2, wheel: 1, k: 2 },
            { tag: "speed 1 and 0, brightness 63",
              record: [0x00, 63, 1, 2, 0, 0, 0], first: 1, picture: -1, effect: 0, b: 4, s: 4, wheel: 1, k: 0 },
            { tag: "unknown type: no effect, speed 0",
              record: [0x20, 0, 0, 3, 5, 0, 0], first: -1, picture: -1, effect: -1, b: 0, s: 1, wheel: 2, k: 5 }
        ]
    }
    function test_initReadsTheRecord(data) {
        storeRecord(data.record)
        page.initUI()
        compare(page.firstLevel, data.first)
        compare(page.pictureChoice, data.picture)
        compare(page.effectChoice, data.effect)
        compare(page.brightSlider.currentIndex, data.b)
        compare(page.speedSlider.currentIndex, data.s)
        compare(page.wheel.currentIndex, data.wheel)
        compare(page.colorChoice, data.k)
        compare(page.applyButton.enabled, data.first >= 0)
    }

    function test_applyOnUserPicture3() {
        storeRecord([0x02, 30, 2, 0, 1, 0xA5, 0x3B])
        page.initUI()
        page.chooseColor(0)
        page.setPalette(1, 200, 100, 40)       // the spectrum writes swatch 0
        page.paintOption = 1
        // Esc in picture 1, then A and S in picture 3 by a dragged rectangle.
        page.chooseFirst(0, 0)
        page.keyModel.paintRect(12, 24, 12, 24)
        page.chooseFirst(0, 2)
        compare(page.effectIndex, 0x35)
        dragOver(70, 140, 100, 150)
        compare(keyOfSlot(48).isSelect, true)
        compare(keyOfSlot(49).isSelect, true)
        compare(keyOfSlot(50).isSelect, false)

        simKeyboard.clearTraffic()
        protectSpy.clear()
        mouseClick(page.applyButton)
        waitForCommands(6)
        compare(simKeyboard.commands(), [0x30, 0x12, 0x12, 0x12, 0x12, 0x08])
        compare(protectSpy.count, 2)
        compare(protectSpy.signalArguments[0][0], 1600)
        compare(protectSpy.signalArguments[1][0], 100)
        var pictureReports = featureReports(0x12)
        for (var p = 0; p < 4; ++p)
            compare(pictureReports[p].slice(2, 5), [0x00, 2, p])   // picture 2, plane p
        var painted = page.controller.getPic(3)
        compare(painted.slice(4 * 48, 4 * 50), [0x10, 200, 100, 40, 0x10, 200, 100, 40])
        compare(painted[4 * 50], Number(ui_View.ui_92H_GetUserPicture(2)[4 * 50]))
        // Planes: modes as they are, colours divided by 4.
        for (var plane = 0; plane < 4; ++plane) {
            var sent = simKeyboard.picture(0, 2, plane)
            for (var m = 0; m < 128; ++m) {
                var v = Number(painted[4 * m + plane])
                compare(sent[m], plane === 0 ? v : Math.floor(v / 4), "plane " + plane + " slot " + m)
            }
        }
        // Picture 1 is stored, not sent.
        compare(Number(ui_View.ui_92H_GetUserPicture(0)[0]), 0x10)
        compare(simKeyboard.picture(0, 0, 0)[0], 0)
        compare(simKeyboard.palette(0).slice(0, 3), [50, 25, 10])
        waitForLedType([0x35, 30, 2, 0, 0, 0xA5, 0x3B])
    }

    function test_resetThenApply() {
        storeRecord([0x35, 45, 1, 1, 2, 0x11, 0x22])
        page.initUI()
        page.chooseFirst(0, 0)
        page.keyModel.paintRect(12, 24, 12, 24)
        page.reset()
        compare(page.effectIndex, 0x07)           // the default record's neon
        simKeyboard.clearTraffic()
        page.apply()
        waitForCommands(2)
        compare(simKeyboard.commands(), [0x30, 0x08])
        waitForLedType([0x07, 60, 3, 0, 7, 0x11, 0x22])
        for (var i = 0; i < 5; ++i) {
            var stored = ui_View.ui_92H_GetUserPicture(i)
            compare(stored.length, 512)
            verify(stored.every(function (v) { return Number(v) === 0 }), "picture " + i + " all zero")
        }
        var defaults = ui_View.loadDefaultProfile("color/color")
        compare(simKeyboard.palette(0).slice(0, 21),
                defaults.map(function (v) { return Math.floor(Number(v) / 4) }))
    }

    function test_paintingModes_data() {
        return [
            { tag: "static with LOOP", option: 1, loop: true, mode: 0x17 },
            { tag: "breathing with LOOP", option: 2, loop: true, mode: 0x27 },
            { tag: "neon with LOOP", option: 3, loop: true, mode: 0x30 },
            { tag: "static", option: 1, loop: false, mode: 0x10 },
            { tag: "breathing", option: 2, loop: false, mode: 0x20 },
            { tag: "neon", option: 3, loop: false, mode: 0x30 }
        ]
    }
    function test_paintingModes(data) {
        page.chooseFirst(0, 4)
        page.chooseColor(data.loop ? 7 : 3)
        page.setPalette(4, 12, 34, 56)
        page.paintOption = data.option
        page.keyModel.paintRect(12, 24, 12, 24)         // Esc, slot 0
        compare(page.controller.getPic(5).slice(0, 4), [data.mode, 12, 34, 56])
        // The preview shows the picture at once.
        page.brightSlider.setCurIndex(4)
        page.playEffect(true)
        verify(Qt.colorEqual(page.controller.engine.keyColour(0), Qt.rgba(12 / 255, 34 / 255, 56 / 255, 1)))
    }

    // Without a mouse: the picture is a Tab stop while painting, the arrows
    // move by geometry (Right from Esc is F1, Down from A is Z) and Space
    // paints the focused key alone.
    function test_paintingByKeyboard() {
        page.chooseFirst(0, 4)
        page.chooseColor(3)
        page.setPalette(4, 12, 34, 56)
        page.paintOption = 1
        var model = page.keyModel
        model.forceActiveFocus()
        verify(model.activeFocus)
        compare(model.focusedKey.matrix, 0)              // Esc
        keyClick(Qt.Key_Right)
        var f1 = model.focusedKey.matrix
        verify(f1 !== 0)
        keyClick(Qt.Key_Space)
        compare(model.selectedMatrices(), [f1])
        compare(page.controller.getPic(5).slice(4 * f1, 4 * f1 + 4), [0x10, 12, 34, 56])
        model.focusedKey = keyOfSlot(48)                 // A
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        var below = model.selectedMatrices()
        compare(below.length, 1)
        compare(keyOfSlot(below[0]).name, "Z")
        // EFFECTS: nothing to paint, and the focus moves on.
        page.chooseFirst(1, 2)
        verify(!model.activeFocus)
        verify(!model.activeFocusOnTab)
    }

    function test_paintingNeedsAUserPicture() {
        page.chooseFirst(0, 1)
        page.keyModel.paintRect(12, 24, 12, 24)
        var before = page.controller.getPic(2)
        page.chooseFirst(1, 2)                           // effects: nothing to paint
        compare(page.keyModel.paintEnabled, false)
        page.keyModel.paintRect(44, 72, 44, 72)
        compare(page.controller.getPic(2), before)
    }

    function selectedCount() {
        return page.keyModel.selectedMatrices().length
    }

    // The frames of the painted keys go with the painting: when EFFECTS is
    // chosen, on a reset and when the profile's lighting is read again.
    function test_selectionFramesLeaveWithThePainting_data() {
        return [
            { tag: "EFFECTS chosen", leave: function () { page.chooseFirst(1, 2) } },
            { tag: "reset", leave: function () { page.reset() } },
            { tag: "read again", leave: function () { page.initUI() } }
        ]
    }
    function test_selectionFramesLeaveWithThePainting(data) {
        page.chooseFirst(0, 0)
        dragOver(12, 24, 80, 24)
        verify(selectedCount() > 0)
        data.leave()
        compare(selectedCount(), 0)
    }

    // Painted keys count as edits not applied until Apply; reading the
    // profile again drops them.
    function test_paintedKeysArePendingUntilApplied() {
        page.initUI()
        page.pending.refresh()
        compare(page.pending.count, 0)
        page.chooseFirst(0, 1)
        page.chooseColor(2)
        page.setPalette(1, 1, 2, 3)
        dragOver(12, 24, 44, 24)                        // Esc
        page.pending.refresh()
        // The effect, the colour chosen, the palette colour and the key.
        compare(page.pending.count, 4)
        compare(page.pending.describe("COLOR"), "COLOR (1 key, 1 colour, 2 settings)")
        // A key painted in a second picture is still one key changed.
        page.chooseFirst(0, 3)
        dragOver(12, 24, 12, 24)
        page.pending.refresh()
        compare(page.pending.parts.keys, 1)
        compare(page.pending.count, 4)
        page.apply()
        page.pending.refresh()
        compare(page.pending.count, 0)
    }

    function test_allSaveWithNoEffectKeepsTheType_data() {
        return [ { tag: "painting, no picture", first: 0 }, { tag: "nothing chosen", first: -1 } ]
    }
    function test_allSaveWithNoEffectKeepsTheType(data) {
        storeRecord([0x04, 15, 2, 0, 3, 0x21, 0x0C])
        page.initUI()
        page.chooseFirst(data.first, -1)
        compare(page.applyButton.enabled, false)
        simKeyboard.clearTraffic()
        protectSpy.clear()
        page.apply()                                     // as "ALL SAVE" calls it
        waitForCommands(2)
        compare(simKeyboard.commands(), [0x30, 0x08])
        compare(protectSpy.count, 0)                     // the bar's protection stays
        waitForLedType([0x04, 15, 2, 0, 3, 0x21, 0x0C])
    }

    function test_previewFollowsKeyDowns() {
        page.chooseFirst(1, 3)                           // induction darken
        page.chooseColor(1)
        page.speedSlider.setCurIndex(4)
        page.playEffect(true)
        var a = page.controller.engine.keyOfSlot(48)
        compare(page.controller.engine.keyState(a)[3], 0)
        keySource.msg_KB(false, 4)                         // a key-up: nothing
        compare(page.controller.engine.keyState(a)[3], 0)
        keySource.msg_KB(true, 4)                          // A
        verify(page.controller.engine.keyState(a)[3] > 0)
        keySource.msg_KB(true, 0xE8)                       // no key on the picture
        page.playEffect(false)
        compare(page.controller.interval, 0)             // unseen: nothing runs
    }

    // The controller passes on each engine tick and shows the engine's count.
    function test_controllerFollowsTicks() {
        page.chooseFirst(1, 2)                           // sweep
        page.playEffect(true)
        tickSpy.clear()
        var before = page.controller.count
        page.controller.engine.tick()
        page.controller.engine.tick()
        compare(tickSpy.count, 2)
        compare(page.controller.count, page.controller.engine.count)
        verify(page.controller.count !== before)
        page.playEffect(false)
    }

    function test_speedChangesTheRunningTimer() {
        page.chooseFirst(1, 6)                           // wave
        page.speedSlider.setCurIndex(4)
        page.playEffect(true)
        compare(page.controller.interval, 42)            // level 4
        mouseClick(page.speedSlider, 52, 10)    // on the second segment
        compare(page.speedSlider.currentIndex, 2)
        compare(page.controller.interval, 63)            // level 6, without a restart
        page.playEffect(false)
    }

    function test_translateStrings() {
        Texts.strings = ["Arial", "O", "BOUCLE", "VITESSE", "", "", "PEINDRE"]
        page.translateStrings()
        compare(Texts.text(2), "BOUCLE")
        compare(Texts.text(4), "BRIGHTNESS")             // empty in the table: built-in
        compare(Texts.text(7), "EFFECTS")                // built-in where the table ends
        compare(Texts.text(500), "")                     // no such entry anywhere
        page.chooseFirst(0, -1)
        Texts.strings = []
        page.translateStrings()
    }
}
