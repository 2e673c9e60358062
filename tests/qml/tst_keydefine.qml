import QtQuick
import QtTest
import modules.qml

// The key assignment page alone, against the real bridge on the simulated
// keyboard.
SceneTestCase {
    id: tc
    name: "KeyAssignmentPage"

    KeyCodeString { id: keyCodeString }
    // Stands in for the model scene, which relays the keyboard hook's events.
    Item {
        id: keySource
        signal msg_KB(bool isDown, int usbCode)
    }
    Item {
        x: 171
        y: 96
        width: 759
        height: 442
        Page_Keydefine {
            id: page
            keyCodeString: keyCodeString
            keyEvents: keySource
        }
    }
    SignalSpy { id: protectSpy; target: page; signalName: "protectRequested" }

    property var hw: []
    property var board: null
    // A key whose default is a media function: dropping it assigns nothing.
    readonly property int mediaDefaultSlot: 91

    function initTestCase() {
        var list = ui_View.loadHWDef()
        hw = []
        for (var i = 0; i < list.length; ++i)
            hw.push(list[i])
        for (var k = 0; k < Number(hw[0]); ++k)
            if (Number(hw[2 + 6 * k + 4]) === mediaDefaultSlot)
                hw[2 + 6 * k + 5] = 0x30E2
        keyCodeString.initUI(hw, ui_View.loadUsbStr(), ui_View.loadUsbCode())
        page.initUI(true, hw)
        board = findChild(page, "keyboardModel")
        verify(board.slotCount === 128)
    }

    // Every test starts from the defaults stored and applied, no
    // combination, gaming mode on, key A selected and an empty log.
    function init() {
        resetScene()
        ui_View.getComboKey(true)
        ui_View.ui_0C0DH_SetKeyMatrix(defaultBytes())
        setOptions(1, 0, 0)
        page.initUI()
        clickKey(48)
        protectSpy.clear()
        clearTraffic()
    }

    function defaultBytes() {
        var bytes = []
        for (var i = 0; i < 128; ++i) {
            var code = keyCodeString.matrixTokeycode(i)
            code = code === undefined ? 0 : code
            bytes.push(code & 0xFF, (code >> 8) & 0xFF)
        }
        return bytes
    }

    // ---- the simulated keyboard ----

    // A read claims the link only after the last write has ended.
    function settle() { ui_View.ui_82H_GetKeyboardMode() }
    function clearTraffic() { settle(); simKeyboard.clearTraffic() }
    function setOptions(b1, b2, b3) { hid.hid_02H_SetKeyboardoption(b1, b2, b3); clearTraffic() }
    function options() { settle(); return simKeyboard.options() }
    function keyMatrix() { settle(); return simKeyboard.keyMatrix(simKeyboard.activeProfile()) }
    function comboTable() { settle(); return simKeyboard.comboTable(simKeyboard.activeProfile()) }
    function macroSlot(n) { settle(); return simKeyboard.macroSlot(n) }

    // Commands received: { cmd, request (9 bytes), data (the block that
    // followed, report ids dropped) }.
    function commands() {
        settle()
        var out = [], last = null
        var records = simKeyboard.records()
        for (var i = 0; i < records.length; ++i) {
            var r = records[i]
            if (!r.toDevice)
                continue
            if (r.kind === "feature") {
                last = { cmd: r.bytes[1], request: r.bytes, data: [] }
                out.push(last)
            } else if (r.kind === "output" && last) {
                last.data = last.data.concat(r.bytes.slice(1))
            }
        }
        return out
    }
    function commandsOf(cmd) {
        return commands().filter(function (c) { return c.cmd === cmd })
    }

    function key(matrix) { return board.getKey[matrix] }
    function control(name) { return findChild(page, name) }

    function clickKey(matrix) {
        var k = key(matrix)
        mouseMove(k, k.width / 2, k.height / 2)
        mouseClick(k, k.width / 2, k.height / 2)
    }

    // Presses key `matrix`, moves its copy to point (x, y) of `target`,
    // calls during() while there and releases.
    function dragKey(matrix, target, x, y, during) {
        var k = key(matrix)
        mousePress(k, k.width / 2, k.height / 2)
        var p = target.mapToItem(k, x, y)
        for (var s = 1; s <= 5; ++s)
            mouseMove(k, k.width / 2 + (p.x - k.width / 2) * s / 5, k.height / 2 + (p.y - k.height / 2) * s / 5)
        if (during)
            during()
        mouseRelease(k, p.x, p.y)
    }

    function chooseKind(index) {
        control("kindList").listElementClicked(index)
        compare(page.menuIndex, index)
    }

    function test_initReadsEverySlotAndTheMode() {
        var stored = []
        for (var i = 0; i < 128; ++i) {
            var code = (i % 3 === 0) ? 0x3000 + i : (i % 3 === 1 ? 0x4100 + i : i + 4)
            stored.push(code & 0xFF, (code >> 8) & 0xFF)
        }
        ui_View.ui_0C0DH_SetKeyMatrix(stored)
        setOptions(0, 0, 0)
        page.initUI()
        verify(!page.isGameMode)
        for (var m = 0; m < 128; ++m) {
            var entry = key(m)
            var want = stored[2 * m] + 256 * stored[2 * m + 1]
            if (board.isKey(entry))
                compare(entry.keyCode, want, "slot " + m)
        }
        setOptions(1, 0, 0)
        page.initUI()
        verify(page.isGameMode)

        // Slots without a key hold and send 0 whatever the profile says.
        clearTraffic()
        page.apply()
        var sent = keyMatrix()
        for (var s = 0; s < 128; ++s) {
            var expected = board.isKey(key(s)) ? stored[2 * s] + 256 * stored[2 * s + 1] : 0
            compare(sent[2 * s] + 256 * sent[2 * s + 1], expected, "sent slot " + s)
        }
    }

    function test_profileSwitchDropsUnappliedChanges() {
        chooseKind(0)
        mouseClick(control("keyInput"), 5, 5)
        compare(key(48).keyCode, 0)
        page.initUI()
        compare(key(48).keyCode, 4)
    }

    // Without a mouse: the box asks for a key, takes the next one and the key
    // table sends it; the combination that key had goes.
    function test_boxTakesAKeyByKeyboard() {
        ui_View.ui_AAAAH_SetComboKeyMatrix(48, 0xE0, 0x06, false)
        chooseKind(0)
        var box = control("keyInput")
        box.forceActiveFocus()
        keyClick(Qt.Key_Return)
        verify(box.capturing)
        keySource.msg_KB(true, 0x28)             // the Enter that asked, reported late
        keySource.msg_KB(false, 0x28)
        keySource.msg_KB(true, 0x1B)
        verify(!box.capturing)
        compare(key(48).keyCode, 0x1B)
        compare(Number(ui_View.getCurrentKeyMatrix(48)), 0)
        clearTraffic()
        page.apply()
        var sent = keyMatrix()
        compare(sent[2 * 48] + 256 * sent[2 * 48 + 1], 0x1B)
    }

    function test_dropOnTheBox_data() {
        return [
            { tag: "standard key takes its default", source: 32, to: "box", code: 20, boxCode: 20 },
            { tag: "box edge counts", source: 33, to: "edge", code: 26, boxCode: 26 },
            { tag: "media default keeps the code", source: mediaDefaultSlot, to: "box", code: 4, boxCode: 4 },
            { tag: "release elsewhere", source: 32, to: "away", code: 4, boxCode: 4, comboKept: true }
        ]
    }
    function test_dropOnTheBox(data) {
        ui_View.ui_AAAAH_SetComboKeyMatrix(48, 0xE0, 0x06, false)
        chooseKind(0)
        var box = control("keyInput")
        box.setKeycodeUSB(4)
        var x = data.to === "edge" ? box.width : box.width / 2
        var y = data.to === "edge" ? box.height : box.height / 2
        if (data.to === "away") { x = box.width + 200; y = box.height / 2 }
        var seen = {}
        dragKey(data.source, box, x, y, function () {
            seen.isIn = box.isIn
            seen.copyOpacity = findChild(board, "dragCopy").opacity
        })
        compare(seen.isIn, data.to !== "away")
        compare(seen.copyOpacity === 0.5, data.to !== "away")
        verify(!box.isIn)
        compare(board.curKeyMatrix, 48)
        compare(key(48).keyCode, data.code)
        compare(box.keycodeUSB, data.boxCode)
        compare(Number(ui_View.getCurrentKeyMatrix(48)), data.comboKept ? 0x06E0 : 0)
    }

    function test_releaseInsideItsOwnKeyIsAClick() {
        var k = key(32)
        mousePress(k, 5, 5)
        mouseMove(k, 25, 25)
        mouseMove(k, 20, 12)
        mouseRelease(k, 20, 12)
        compare(board.curKeyMatrix, 32)
        compare(key(48).keyCode, 4)
    }

    function test_clickOnTheBoxGivesNoFunction() {
        chooseKind(0)
        var box = control("keyInput")
        mouseClick(box, box.width / 2, box.height / 2)
        compare(key(48).keyCode, 0)
        compare(box.keycodeUSB, -1)
        var label = findChild(key(48), "label")
        var frame = findChild(key(48), "frame")
        compare(label.color, Look.textColor)
        compare(frame.opacity, 1.0)           // selected
        clickKey(49)
        compare(frame.opacity, 0.5)           // only differs from its default
        compare(findChild(key(49), "frame").opacity, 1.0)
        compare(findChild(key(50), "frame").opacity, 0.0)
        compare(findChild(key(50), "label").color, Look.textColorEnable)
    }

    function test_slot89TakesNeitherClickNorDrag() {
        clickKey(89)
        compare(board.curKeyMatrix, 48)
        chooseKind(0)
        dragKey(89, control("keyInput"), 10, 10)
        compare(key(48).keyCode, 4)
        compare(board.curKeyMatrix, 48)
    }

    function test_mediaList_data() {
        var codes = [0x30B5, 0x30B6, 0x30B7, 0x30CD, 0x30E2, 0x30E9, 0x30EA, 0x3183, 0x318A,
                     0x3192, 0x3194, 0x3221, 0x3223, 0x3224, 0x3225, 0x3226, 0x3227, 0x322A]
        var rows = []
        for (var i = 0; i < codes.length; ++i)
            rows.push({ tag: "entry " + i, entry: i, code: codes[i] })
        return rows
    }
    function test_mediaList(data) {
        var list = control("mediaList")
        compare(list.mdItems.count, 18)
        chooseKind(1)
        list.setCurIndex(data.entry)
        list.listElementClicked(data.entry)
        compare(key(48).keyCode, data.code)
        list.listElementClicked(-1)          // the chosen entry clicked again
        compare(key(48).keyCode, data.code)
        clickKey(49)
        clickKey(48)
        compare(page.menuIndex, 1)
        compare(list.getCurIndex(), data.entry)
    }

    function macroIndex(name) {
        var names = ui_View.getMacroIniNames()
        for (var i = 0; i < names.length; ++i)
            if (String(names[i]) === name + ".bin")
                return i
        return -1
    }

    function slotBlock(name, repeat) {
        var code = ui_View.macroIncode(ui_View.loadMacroIni(name), repeat)
        var block = []
        for (var i = 0; i < 128; ++i)
            block.push(i < code.length ? Number(code[i ^ 1]) : 0)
        return block
    }

    function test_choosingAMacro_data() {
        return [
            { tag: "once, 5 times", file: "Macro. 003", loop: false, runs: 5, slot: 2, code: 0x4102 },
            { tag: "loop while held", file: "Macro. 006", loop: true, runs: 1, slot: 5, code: 0x4205 }
        ]
    }
    function test_choosingAMacro(data) {
        ui_View.saveMacroIni(data.file, ["L-CTRL    [Down]", "V    [Down]", "V      [Up]", "L-CTRL      [Up]"])
        ui_View.setMacroIniConfig(data.file, [data.slot, 0, 1])
        clearTraffic()
        chooseKind(2)
        var once = control("playOnce"), loop = control("playLoop")
        if (data.loop)
            mouseClick(loop, 7, loop.height / 2)
        else
            mouseClick(once, 7, once.height / 2)
        compare(loop.isSelect, data.loop)
        compare(once.isSelect, !data.loop)
        once.macroRunTimes = data.runs
        var list = control("macroList")
        var entry = macroIndex(data.file)
        list.setCurIndex(entry)
        list.listElementClicked(entry)

        compare(key(48).keyCode, data.code)
        var config = ui_View.loadMacroIniConfig(data.file)
        compare(Number(config[0]), data.slot)
        compare(Number(config[1]), data.runs)
        var sent = commandsOf(0x10)
        compare(sent.length, 1)
        compare(sent[0].request[3], data.slot)
        compare(sent[0].data, slotBlock(data.file, data.runs))
        compare(macroSlot(data.slot), slotBlock(data.file, data.runs))
    }

    function test_macroCodeSelectsTheLastFileWithItsIndex() {
        var extra = String(ui_View.createMacroIni())
        ui_View.setMacroIniConfig(extra, [7, 0, 3])
        var second = String(ui_View.createMacroIni())
        ui_View.setMacroIniConfig(second, [7, 0, 2])
        var stored = defaultBytes()
        stored[2 * 48] = 7
        stored[2 * 48 + 1] = 0x41
        ui_View.ui_0C0DH_SetKeyMatrix(stored)
        page.initUI()
        var list = control("macroList")
        compare(page.menuIndex, 2)
        compare(list.mdItems.get(list.getCurIndex()).textX, second)
        ui_View.deleteMacroIni(extra)
        ui_View.deleteMacroIni(second)
    }

    function test_combinationCaptureThenApply() {
        ui_View.ui_AAAAH_SetComboKeyMatrix(48, 0xE1, 0, false)
        clickKey(49)
        clickKey(48)
        compare(page.menuIndex, 3)
        compare(control("kindList").getCurIndex(), 3)   // shows its placeholder
        var combo = control("comboBox")
        verify(combo.visible)
        mouseClick(combo, 20, combo.height / 2)
        verify(combo.isIn)
        keySource.msg_KB(true, 0xE0)
        keySource.msg_KB(false, 0xE0)
        keySource.msg_KB(true, 0x04)
        keySource.msg_KB(true, 0x06)
        var apply = findChild(combo, "applyButton")
        mouseClick(apply, apply.width / 2, apply.height / 2)
        verify(!combo.isIn)
        compare(key(48).keyCode, 0xE0)
        compare(Number(ui_View.getCurrentKeyMatrix(48)), 0x04 + 0x06 * 256)
        // The native table carries it to the keyboard when stored.
        ui_View.ui_AAAAH_SetComboKeyMatrix(0, 0, 0, true)
        var table = comboTable()
        compare(table[96], 0x04)
        compare(table[97], 0x06)
    }

    function test_gamingModeKeepsTheOtherOptionBytes() {
        setOptions(0, 7, 9)
        page.initUI()
        var menus = control("keyMenus"), buttons = control("keyButtons")
        verify(!menus.enabled)
        compare(menus.opacity, Look.disabledOpacity)
        compare(buttons.opacity, Look.disabledOpacity)
        clickKey(49)                                   // the picture stays usable
        compare(board.curKeyMatrix, 49)
        clearTraffic()
        var box = control("gameMode")
        mouseClick(box, 7, box.height / 2)
        verify(page.isGameMode)
        compare(options(), [1, 7, 9])
        var sent = commandsOf(0x02)
        compare(sent.length, 1)
        compare(sent[0].request, [0, 0x02, 1, 7, 9, 0, 0x55, 0xAA, 0])
        verify(menus.enabled)
        compare(menus.opacity, 1.0)
        mouseClick(box, 7, box.height / 2)
        verify(!page.isGameMode)
        compare(options(), [0, 7, 9])
    }

    // With gaming mode off a click on a key control says why in one line;
    // its "Turn it on" switches gaming mode on as the box does.
    function test_lockedControlsSayWhy_data() {
        return [ { tag: "menus", control: "keyMenus" }, { tag: "apply", control: "keyButtons" } ]
    }
    function test_lockedControlsSayWhy(data) {
        setOptions(0, 7, 9)
        page.initUI()
        var line = control("gameModeLock")
        verify(!line.visible)
        var locked = control(data.control)
        mouseClick(locked, locked.width - 12, locked.height / 2)
        verify(line.visible)
        verify(!page.isGameMode)
        compare(commandsOf(0x02).length, 0)
        var turnOn = control("gameModeTurnOn")
        mouseClick(turnOn, turnOn.width / 2, turnOn.height / 2)
        verify(page.isGameMode)
        compare(options(), [1, 7, 9])
        verify(!line.visible)
        verify(control(data.control).enabled)
    }

    function test_applyWithNothingChangedSendsTheWholeTable() {
        var apply = control("keyApplyButton")
        mouseClick(apply, apply.width / 2, apply.height / 2)
        compare(protectSpy.count, 1)
        compare(protectSpy.signalArguments[0][0], 800)
        var sent = commands().filter(function (c) { return c.cmd === 0x0C || c.cmd === 0x0D })
        compare(sent.length, 2)
        compare(sent[0].cmd, 0x0C)
        var bytes = defaultBytes()
        compare(sent[0].data, bytes.slice(0, 128))
        compare(sent[1].data, bytes.slice(128))
        for (var i = 0; i < 128; ++i) {
            var stored = ui_View.getKeydefine(i)
            compare([Number(stored[0]), Number(stored[1])], [bytes[2 * i], bytes[2 * i + 1]], "keydefine0/" + i)
        }
    }

    function test_resetButtonAndResetAll() {
        ui_View.ui_AAAAH_SetComboKeyMatrix(48, 0xE0, 0, false)
        ui_View.ui_AAAAH_SetComboKeyMatrix(20, 0xE1, 0x05, false)
        key(48).keyCode = 0x30E2
        key(20).keyCode = 0x30E9
        var reset = control("keyResetButton")
        mouseClick(reset, reset.width / 2, reset.height / 2)
        compare(key(48).keyCode, 4)
        compare(Number(ui_View.getCurrentKeyMatrix(48)), 0)
        compare(Number(ui_View.getCurrentKeyMatrix(20)), 0x05E1)   // other keys untouched
        compare(key(20).keyCode, 0x30E9)
        page.reset()
        compare(key(20).keyCode, 34)
        for (var i = 0; i < 128; ++i)
            compare(Number(ui_View.getCurrentKeyMatrix(i)), 0, "combination " + i)
        compare(commands().filter(function (c) { return c.cmd !== 0x82 }).length, 0)   // nothing sent before Apply
    }
}
