import QtQuick
import QtTest
import modules.qml

// The macro page alone, against the real bridge and macro store.
SceneTestCase {
    name: "MacroPage"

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
        Page_Macro {
            id: page
            keyCodeString: keyCodeString
            keyEvents: keySource
        }
    }

    // A fresh macro file per test, selected, with these steps.
    property string file: ""
    readonly property var threeSteps: ["A    [Down]", "100   [Delay]", "A      [Up]"]

    function initTestCase() {
        keyCodeString.initUI(ui_View.loadHWDef(), ui_View.loadUsbStr(), ui_View.loadUsbCode())
        page.initUI()
    }

    function init() {
        resetScene()
        file = String(ui_View.createMacroIni())
        ui_View.saveMacroIni(file, threeSteps)
        page.refreshMacroFiles()
        page.scrapbook = ""
        selectFile(file)
    }

    function cleanup() {
        if (page.isRecordStart)
            click("stopButton")
        ui_View.deleteMacroIni(file)
    }

    function control(name) { return findChild(page, name) }
    function files() { return control("macroFileList") }
    function steps() { return control("stepList") }

    function click(name) {
        var c = control(name)
        mouseMove(c, c.width / 2, c.height / 2)
        mouseClick(c, c.width / 2, c.height / 2)
    }

    function entryIndex(name) {
        var list = files().mdItems
        for (var i = 0; i < list.count; ++i)
            if (String(list.get(i).textX) === name)
                return i
        return -1
    }

    function clickEntry(list, index, button) {
        list.lvItems.positionViewAtIndex(index, ListView.Contain)
        var item = list.lvItems.itemAtIndex(index)
        verify(item !== null)
        mouseClick(item, item.width / 2, item.height / 2, button === undefined ? Qt.LeftButton : button)
    }

    function selectFile(name) {
        var i = entryIndex(name)
        verify(i >= 0, name)
        clickEntry(files(), i)
        compare(page.selectedName(), name)
    }

    function shownLines() {
        var out = []
        for (var i = 0; i < steps().mdItems.count; ++i)
            out.push(String(steps().mdItems.get(i).textX) + String(steps().mdItems.get(i).textR))
        return out
    }

    function stored() {
        var lines = ui_View.loadMacroIni(file)
        var out = []
        for (var i = 0; i < lines.length; ++i)
            out.push(String(lines[i]))
        return out
    }

    function selectStep(i) {
        steps().lvItems.currentIndex = i
    }

    function test_recordingOneKeyGivesTwoLines() {
        click("recordButton")
        verify(page.isRecordStart)
        compare(steps().mdItems.count, 0)
        verify(!files().enabled)
        keySource.msg_KB(true, 0x04)
        keySource.msg_KB(true, 0x03)            // no name: skipped
        keySource.msg_KB(false, 0x04)
        click("stopButton")
        verify(!page.isRecordStart)
        compare(stored(), ["A    [Down]", "A      [Up]"])
        compare(shownLines(), stored())
    }

    // Record pressed with Enter from the keyboard: Enter's release comes
    // after the recording began and is no step of its own.
    function test_aReleaseWithoutItsPressIsNoStep() {
        click("recordButton")
        keySource.msg_KB(false, 0x28)
        keySource.msg_KB(true, 0x04)
        keySource.msg_KB(false, 0x04)
        keySource.msg_KB(false, 0x04)
        click("stopButton")
        compare(stored(), ["A    [Down]", "A      [Up]"])
    }

    function test_delayIsAtLeast10_data() {
        return [
            { tag: "5 by Add", typed: "5", enter: false, value: "10" },
            { tag: "0 by Enter", typed: "0", enter: true, value: "10" },
            { tag: "250 by Add", typed: "250", enter: false, value: "250" },
            { tag: "too many digits", typed: "1234567", enter: false, value: "12345" }
        ]
    }
    function test_delayIsAtLeast10(data) {
        var field = control("delayField")
        mouseClick(field, 2, field.height / 2)
        field.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < data.typed.length; ++i)
            keyClick(data.typed[i])
        if (data.enter)
            keyClick(Qt.Key_Return)
        click("addDelayButton")
        compare(stored(), threeSteps.concat([data.value + "   [Delay]"]))
    }

    function test_clipboard_data() {
        return [
            { tag: "cut then paste twice", ops: [["select", 0], ["cut"], ["select", 1], ["paste"]],
              lines: ["100   [Delay]", "A    [Down]", "A      [Up]"], selected: 2, pasteEnabled: false },
            { tag: "copy then paste twice", ops: [["select", 2], ["copy"], ["select", 0], ["paste"], ["paste"]],
              lines: ["A      [Up]", "A      [Up]", "A    [Down]", "100   [Delay]", "A      [Up]"], selected: 2, pasteEnabled: true },
            { tag: "paste with nothing selected appends", ops: [["select", 0], ["copy"], ["select", -1], ["paste"]],
              lines: threeSteps.concat(["A    [Down]"]), selected: -1, pasteEnabled: true },
            { tag: "delete the last selects the new last", ops: [["select", 2], ["delete"]],
              lines: ["A    [Down]", "100   [Delay]"], selected: 1, pasteEnabled: false },
            { tag: "cut the middle selects its follower", ops: [["select", 1], ["cut"]],
              lines: ["A    [Down]", "A      [Up]"], selected: 1, pasteEnabled: true },
            { tag: "delete everything", ops: [["select", 0], ["delete"], ["delete"], ["delete"]],
              lines: [], selected: -1, pasteEnabled: false }
        ]
    }
    function test_clipboard(data) {
        var buttons = { cut: "cutButton", copy: "copyButton", paste: "pasteButton", "delete": "deleteButton" }
        for (var i = 0; i < data.ops.length; ++i) {
            var op = data.ops[i]
            if (op[0] === "select") {
                selectStep(op[1])
            } else {
                verify(control(buttons[op[0]]).enabled, op[0] + " enabled")
                click(buttons[op[0]])
            }
        }
        compare(stored(), data.lines)
        compare(shownLines(), data.lines)
        compare(page.stepIndex, data.selected)
        compare(control("pasteButton").enabled, data.pasteEnabled)
    }

    function test_editButtonsNeedASelectedStep() {
        selectStep(-1)
        verify(!control("deleteButton").enabled)
        verify(!control("cutButton").enabled)
        verify(!control("copyButton").enabled)
        verify(!control("pasteButton").enabled)
    }

    function test_inserters_data() {
        return [
            { tag: "mouse right", kind: "mouse", entry: 1, at: -1,
              lines: threeSteps.concat(["MS-R    [Down]", "MS-R      [Up]"]) },
            { tag: "mouse forward before a step", kind: "mouse", entry: 4, at: 1,
              lines: ["A    [Down]", "MS-B5    [Down]", "MS-B5      [Up]", "100   [Delay]", "A      [Up]"] },
            { tag: "captured key", kind: "key", usb: 0x05, at: -1,
              lines: threeSteps.concat(["B    [Down]", "B      [Up]"]) }
        ]
    }
    function test_inserters(data) {
        selectStep(data.at)
        if (data.kind === "mouse") {
            control("mouseList").setCurIndex(data.entry)
            click("addMouseButton")
        } else {
            verify(!control("addKeyButton").enabled)
            click("keyCapture")
            keySource.msg_KB(true, data.usb)
            verify(control("addKeyButton").enabled)
            click("addKeyButton")
        }
        compare(stored(), data.lines)
        compare(page.stepIndex, data.at < 0 ? -1 : data.at + 2)
    }

    function test_deselectingTheFileDisablesRecordPasteAndInserters() {
        selectStep(0)
        click("copyButton")
        clickEntry(files(), entryIndex(file))      // the selected entry again
        compare(page.fileIndex, -1)
        compare(steps().mdItems.count, 0)
        var off = ["recordButton", "pasteButton", "addMouseButton", "addKeyButton", "addDelayButton"]
        for (var i = 0; i < off.length; ++i)
            verify(!control(off[i]).enabled, off[i])
        compare(stored(), threeSteps)
    }

    function test_failedSaveEmptiesTheSteps() {
        ui_View.deleteMacroIni(file)
        click("addDelayButton")
        compare(steps().mdItems.count, 0)
        compare(ui_View.loadMacroIni(file).length, 0)
    }

    // Renames through the context menu and typing in place.
    function rename(from, to) {
        clickEntry(files(), entryIndex(from), Qt.RightButton)
        var menu = control("macroContextMenu")
        tryCompare(menu, "opacity", 1)
        var entry = findChild(menu, "macroMenuEntry2")
        mouseClick(entry, entry.width / 2, entry.height / 2)
        var editor = page.Window.activeFocusItem
        verify(editor && editor.hasOwnProperty("selectedText"), "an editor has the focus")
        compare(editor.selectedText, from)
        editor.text = to
        keyClick(Qt.Key_Return)
        tryCompare(menu, "visible", false)
    }

    function test_renameKeepsListAndFilesTogether_data() {
        return [
            { tag: "name in use", to: "OTHER", renamed: false },
            { tag: "unsafe name", to: "..", renamed: false },
            { tag: "free name", to: "Renamed macro", renamed: true }
        ]
    }
    function test_renameKeepsListAndFilesTogether(data) {
        var other = String(ui_View.createMacroIni())
        var to = data.to === "OTHER" ? other : data.to
        rename(file, to)
        var names = ui_View.getMacroIniNames()
        compare(files().mdItems.count, names.length)
        for (var i = 0; i < names.length; ++i)
            compare(String(files().mdItems.get(i).textX) + ".bin", String(names[i]))
        var now = data.renamed ? to : file
        compare(page.selectedName(), now)
        compare(shownLines(), threeSteps)
        // Changes keep going to the file that holds the steps.
        selectStep(0)
        click("deleteButton")
        compare(ui_View.loadMacroIni(now).length, 2)
        compare(ui_View.loadMacroIni(other).length, 0)
        if (data.renamed)
            ui_View.deleteMacroIni(now)
        ui_View.deleteMacroIni(other)
    }

    function test_renameOfAnotherEntryKeepsTheSelection() {
        var other = String(ui_View.createMacroIni())
        page.refreshMacroFiles()
        selectFile(file)
        rename(other, "Zz other")
        compare(page.selectedName(), file)
        compare(shownLines(), threeSteps)
        verify(entryIndex("Zz other") >= 0)
        ui_View.deleteMacroIni("Zz other")
    }
}
