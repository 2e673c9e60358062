import QtQuick
import QtTest
import modules.qml

// Drop-down list, file list and the file-list drop-down alone, reading the
// shared look and texts.
SceneTestCase {
    id: testRoot
    name: "ControlLists"
    width: 800

    DropdownList {
        id: dropdown
        x: 20; y: 20
        mdItems: ListModel {
            ListElement { textX: "SKIN 1" }
            ListElement { textX: "SKIN 2" }
            ListElement { textX: "SKIN 3" }
        }
    }
    FileList {
        id: fileList
        x: 200; y: 20
        mdItems: ListModel { }
    }
    FileListButton {
        id: fileButton
        x: 400; y: 20
        mdItems: ListModel { }
        // The page refills its entries when asked, as the macro list does.
        onRequestToUpdateList: {
            events.push("request")
            mdItems.clear()
            for (var i = 0; i < 4; ++i)
                mdItems.append({ textX: "macro" + i })
        }
        onListOpened: events.push("opened")
        property var events: []
    }
    TextInput { id: elsewhere; x: 600; y: 500; width: 50; height: 20 }

    SignalSpy { id: ddClicked; target: dropdown; signalName: "listElementClicked" }
    SignalSpy { id: ddOpened; target: dropdown; signalName: "listOpened" }
    SignalSpy { id: ddClosed; target: dropdown; signalName: "listClosed" }
    SignalSpy { id: ddSelect; target: dropdown; signalName: "isSelectChanged" }
    SignalSpy { id: flClicked; target: fileList; signalName: "listElementClicked" }
    SignalSpy { id: flRight; target: fileList; signalName: "listElementRightBtnClicked" }
    SignalSpy { id: flStart; target: fileList; signalName: "editFileName_start" }
    SignalSpy { id: flStop; target: fileList; signalName: "editFileName_stop" }
    SignalSpy { id: flDone; target: fileList; signalName: "editFileName_completed" }
    SignalSpy { id: fbClicked; target: fileButton; signalName: "listElementClicked" }
    SignalSpy { id: fbClosed; target: fileButton; signalName: "listClosed" }

    function init() {
        resetScene()
        mouseMove(testRoot, 790, 590)
    }

    function settle(list) {
        // Ends whatever slide runs and leaves the list closed.
        list.closeList()
        list.closeList()
        tryCompare(list, "isSelect", false)
        verify(!findChild(list, "closeSlide").running)
    }

    function fillFiles(n) {
        fileList.mdItems.clear()
        for (var i = 0; i < n; ++i)
            fileList.mdItems.append({ textX: "file" + i, textR: "" })
        waitForItemPolished(fileList.lvItems)
    }

    // ---- DropdownList ----

    function test_dropdown_headerOpensThenEntryChooses() {
        settle(dropdown)
        ddOpened.clear(); ddClosed.clear(); ddClicked.clear()
        mouseClick(dropdown, 75, 11)
        compare(ddOpened.count, 1)
        tryCompare(dropdown, "isSelect", true)
        verify(findChild(dropdown, "listFrame").visible)
        // Entries are 23 high and overlap by one pixel, below the header.
        mouseClick(dropdown, 75, 22 + 1 * 22 + 11)
        compare(ddClicked.count, 1)
        compare(ddClicked.signalArguments[0][0], 1)
        compare(dropdown.getCurIndex(), 1)
        compare(findChild(dropdown, "headerText").text, "SKIN 2")
        tryCompare(dropdown, "isSelect", false)
        compare(ddClosed.count, 1)
        verify(!findChild(dropdown, "listFrame").visible)
    }

    function test_dropdown_headerClickWhileOpeningClosesAfterCompleting() {
        settle(dropdown)
        Look.animationSpeed = 60000        // slides that do not end by themselves
        ddOpened.clear(); ddClosed.clear(); ddSelect.clear()
        mouseClick(dropdown, 75, 11)
        verify(findChild(dropdown, "openSlide").running)
        verify(!dropdown.isSelect)
        compare(ddOpened.count, 1)

        mouseClick(dropdown, 75, 11)
        verify(!findChild(dropdown, "openSlide").running)
        verify(findChild(dropdown, "closeSlide").running)
        compare(ddSelect.count, 1)              // the opening ended: isSelect went true
        verify(dropdown.isSelect)
        compare(ddClosed.count, 0)

        dropdown.closeList()                    // a running close is completed
        verify(!dropdown.isSelect)
        compare(ddClosed.count, 1)
        compare(ddOpened.count, 1)
    }

    function test_dropdown_showListDuringClosingCompletesItAndOpens() {
        settle(dropdown)
        dropdown.showList()
        dropdown.showList()                     // a running opening is completed
        verify(dropdown.isSelect)
        Look.animationSpeed = 60000
        ddOpened.clear(); ddClosed.clear()
        dropdown.closeList()
        verify(findChild(dropdown, "closeSlide").running)
        dropdown.showList()
        compare(ddClosed.count, 1)
        compare(ddOpened.count, 1)
        verify(findChild(dropdown, "openSlide").running)
        verify(findChild(dropdown, "listFrame").visible)
        dropdown.showList()
        verify(dropdown.isSelect)
    }

    function test_dropdown_slideDuration_data() {
        return [
            { tag: "three entries", entries: 3, ms: 800 * (0.1 + 0.05 * 3) },
            { tag: "none", entries: 0, ms: 800 * 0.1 },
            { tag: "eight", entries: 8, ms: 800 * (0.1 + 0.05 * 8) }
        ]
    }

    function test_dropdown_slideDuration(data) {
        var model = Qt.createQmlObject("import QtQuick; ListModel { }", dropdown)
        for (var i = 0; i < data.entries; ++i)
            model.append({ textX: "E" + i })
        var list = createTemporaryObject(Qt.createComponent("qrc:/modules/qml/common/DropdownList.qml"),
                                         testRoot, { mdItems: model })
        Look.animationSpeed = 800
        fuzzyCompare(findChild(list, "openSlide").duration, data.ms, 0.5)
        fuzzyCompare(findChild(list, "closeSlide").duration, data.ms, 0.5)
        compare(findChild(list, "listFrame").height, data.entries * 22 + 1)
    }

    function test_dropdown_placeholderOutsideEntries() {
        var header = findChild(dropdown, "headerText")
        dropdown.setCurIndex(3)
        compare(dropdown.getCurIndex(), 3)
        compare(header.text, "【 OPTIONS 】")
        Texts.strings = ["Arial", "OPCIONES"]
        compare(header.text, "【 OPCIONES 】")
        Texts.strings = ["Arial"]     // too short: built-in text
        compare(header.text, "【 OPTIONS 】")
        dropdown.setCurIndex(0)
        compare(header.text, "SKIN 1")
        dropdown.mdItems.setProperty(0, "textX", "PIEL 1")  // translated entry
        compare(header.text, "PIEL 1")
        dropdown.mdItems.setProperty(0, "textX", "SKIN 1")
        dropdown.setCurIndex(-1)
        compare(header.text, "【 OPTIONS 】")
    }

    function litEntries(list, count) {
        var lit = []
        for (var k = 0; k < count; ++k)
            if (Qt.colorEqual(findChild(list, "entryText" + k).color, Look.textColor))
                lit.push(k)
        return lit
    }

    // An entry that slid under a resting pointer is not lit; it lights once
    // the pointer moves over it. at is the entry the pointer rests over while
    // the list opens, -1 the header (opened by a click there).
    function test_dropDowns_noHoverUntilThePointerMoves_data() {
        // Centre of entry k: below the 22-pixel header, at the list's pitch.
        var rows = []
        var lists = [{ name: "drop-down", top: 22 + 11, pitch: 22, count: 3 },
                     { name: "file drop-down", top: 22 + 1 + 10, pitch: 20, count: 4 }]
        for (var i = 0; i < lists.length; ++i) {
            var l = lists[i]
            rows.push({ tag: l.name + ", opened by the header", list: i, top: l.top, pitch: l.pitch, count: l.count, at: -1 })
            rows.push({ tag: l.name + ", over the first entry", list: i, top: l.top, pitch: l.pitch, count: l.count, at: 0 })
            rows.push({ tag: l.name + ", over the last entry", list: i, top: l.top, pitch: l.pitch, count: l.count, at: l.count - 1 })
        }
        return rows
    }

    function test_dropDowns_noHoverUntilThePointerMoves(data) {
        var list = data.list === 0 ? dropdown : fileButton
        settle(list)
        if (list === fileButton)
            fileButton.requestToUpdateList()
        list.setCurIndex(-1)
        Look.animationSpeed = 400               // a slide spread over frames
        if (data.at < 0) {
            mouseClick(list, 75, 11)
        } else {
            mouseMove(list, 75, data.top + data.at * data.pitch)
            list.showList()
        }
        tryCompare(list, "isSelect", true)
        wait(50)                                // frames after the slide ended
        compare(litEntries(list, data.count), [])

        mouseMove(list, 80, data.top + data.pitch)
        tryCompare(findChild(list, "entryText1"), "color", Look.textColor)
        compare(litEntries(list, data.count), [1])
        mouseMove(list, 80, data.top + 2 * data.pitch)
        compare(litEntries(list, data.count), [2])
        settle(list)
    }

    // ---- FileList ----

    function test_fileList_startsWithoutCurrentEntry() {
        fillFiles(5)
        compare(fileList.lvItems.currentIndex, -1)
    }

    function test_fileList_leftClickTogglesRightClickReports() {
        fillFiles(5)
        flClicked.clear(); flRight.clear()
        mouseClick(fileList, 70, 1 + 20 * 2 + 10)
        compare(fileList.lvItems.currentIndex, 2)
        mouseClick(fileList, 70, 1 + 20 * 0 + 10)
        compare(fileList.lvItems.currentIndex, 0)
        mouseClick(fileList, 70, 1 + 20 * 0 + 10)
        compare(fileList.lvItems.currentIndex, -1)
        compare(flClicked.count, 3)
        compare(flClicked.signalArguments[0][0], 2)
        compare(flClicked.signalArguments[1][0], 0)
        compare(flClicked.signalArguments[2][0], -1)

        mouseClick(fileList, 70, 1 + 20 * 3 + 10)
        mouseClick(fileList, 70, 1 + 20 * 1 + 10, Qt.RightButton)
        compare(flRight.count, 1)
        compare(flRight.signalArguments[0][0], 1)
        compare(fileList.lvItems.currentIndex, 3)
        compare(flClicked.count, 4)
    }

    function test_fileList_emptiedListHasNoCurrentEntry() {
        fillFiles(3)
        mouseClick(fileList, 70, 1 + 20 * 1 + 10)
        compare(fileList.lvItems.currentIndex, 1)
        fileList.mdItems.clear()
        compare(fileList.lvItems.currentIndex, -1)
        fileList.mdItems.append({ textX: "again", textR: "" })
        compare(fileList.lvItems.currentIndex, -1)
        // Emptied and refilled before the view lays out, as a refresh does.
        fillFiles(3)
        mouseClick(fileList, 70, 1 + 20 * 2 + 10)
        compare(fileList.lvItems.currentIndex, 2)
        fillFiles(4)
        compare(fileList.lvItems.currentIndex, -1)
    }

    function editor() { return findChild(fileList, "nameEditor") }

    function startRename(index, typed) {
        fileList.editFileName(index)
        verify(editor().activeFocus)
        compare(editor().selectedText, "file" + index)
        for (var i = 0; i < typed.length; ++i)
            keyClick(typed[i])
    }

    function test_fileList_rename_data() {
        return [
            { tag: "Return", typed: "new", end: "return", name: "new", done: true },
            { tag: "Enter", typed: "new", end: "enter", name: "new", done: true },
            { tag: "stopEditFileName", typed: "new", end: "stop", name: "new", done: true },
            { tag: "focus lost", typed: "new", end: "focus", name: "file1", done: false },
            { tag: "no name given", typed: "", end: "delete", name: "file1", done: false },
            { tag: "path characters refused", typed: "a/b\\c", end: "return", name: "abc", done: true }
        ]
    }

    function test_fileList_rename(data) {
        fillFiles(3)
        flStart.clear(); flStop.clear(); flDone.clear()
        startRename(1, data.typed)
        compare(flStart.count, 1)
        compare(flStart.signalArguments[0][0], 1)
        if (data.end === "return") {
            keyClick(Qt.Key_Return)
        } else if (data.end === "enter") {
            keyClick(Qt.Key_Enter)
        } else if (data.end === "stop") {
            fileList.stopEditFileName()
        } else if (data.end === "focus") {
            elsewhere.forceActiveFocus()
        } else {
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
        }
        compare(fileList.mdItems.get(1).textX, data.name)
        compare(flDone.count, data.done ? 1 : 0)
        if (data.done) {
            compare(flDone.signalArguments[0][0], "file1")
            compare(flDone.signalArguments[0][1], data.name)
        }
        compare(flStop.count, 1)
        verify(!editor().visible)
        verify(!editor().activeFocus)
    }

    function test_fileList_scrollBarDrag() {
        fillFiles(30)                           // 600 pixels of entries in 198
        var bar = findChild(fileList, "scrollBar")
        verify(bar.visible)
        compare(fileList.lvItems.contentY, 0)
        mousePress(bar, 2, 5)
        mouseMove(bar, 2, 25)
        verify(fileList.lvItems.contentY > 40)
        mouseMove(bar, 2, 2000)                 // the bar stops at the bottom
        fuzzyCompare(fileList.lvItems.contentY, fileList.lvItems.contentHeight - fileList.lvItems.height, 1)
        mouseRelease(bar, 2, 2000)
        fillFiles(5)
        verify(!bar.visible)
    }

    // ---- FileListButton ----

    function test_fileButton_headerAsksForEntriesThenOpens() {
        settle(fileButton)
        fileButton.events = []
        mouseClick(fileButton, 75, 11)
        compare(fileButton.events, ["request", "opened"])
        tryCompare(fileButton, "isSelect", true)
        compare(fileButton.mdItems.count, 4)
        mouseClick(fileButton, 75, 11)          // open: the header closes it
        tryCompare(fileButton, "isSelect", false)
        compare(fileButton.events, ["request", "opened"])
    }

    function test_fileButton_entryClickClosesAndReports() {
        settle(fileButton)
        fileButton.requestToUpdateList()        // the page's entries
        fileButton.showList()
        tryCompare(fileButton, "isSelect", true)
        fbClicked.clear(); fbClosed.clear()
        waitForItemPolished(findChild(fileButton, "lvItems"))
        mouseClick(fileButton, 75, 22 + 1 + 20 * 2 + 10)
        compare(fbClicked.count, 1)
        compare(fbClicked.signalArguments[0][0], 2)
        compare(fileButton.getCurIndex(), 2)
        tryCompare(fileButton, "isSelect", false)
        compare(fbClosed.count, 1)
        compare(findChild(fileButton, "headerText").text, "macro2")

        fileButton.showList()
        tryCompare(fileButton, "isSelect", true)
        mouseClick(fileButton, 75, 22 + 1 + 20 * 2 + 10)   // the current entry again
        compare(fbClicked.signalArguments[1][0], -1)
        compare(fileButton.getCurIndex(), -1)
        compare(findChild(fileButton, "headerText").text, "【 OPTIONS 】")
        tryCompare(fileButton, "isSelect", false)
    }

    function test_fileButton_slidesAndHeaderClickWhileOpening() {
        settle(fileButton)
        Look.animationSpeed = 800
        compare(findChild(fileButton, "openSlide").duration, 400)
        compare(findChild(fileButton, "closeSlide").duration, 400)
        Look.animationSpeed = 60000
        fbClosed.clear()
        mouseClick(fileButton, 75, 11)
        verify(findChild(fileButton, "openSlide").running)
        mouseClick(fileButton, 75, 11)
        verify(findChild(fileButton, "closeSlide").running)
        fileButton.closeList()
        verify(!fileButton.isSelect)
        compare(fbClosed.count, 1)
    }

    function test_fileButton_setCurIndex() {
        settle(fileButton)
        fileButton.showList()
        fileButton.showList()
        fileButton.setCurIndex(1)
        compare(fileButton.getCurIndex(), 1)
        fileButton.setCurIndex(17)              // no such entry: none
        compare(fileButton.getCurIndex(), -1)
        settle(fileButton)
    }
}
