import QtQuick
import QtTest
import modules.qml

// The shared controls by keyboard: Tab order, Enter and Space as a click,
// the arrows within lists and sliders, and the focus ring.
Item {
    id: root
    width: 600
    height: 400

    Column {
        x: 10
        y: 10
        spacing: 6
        Button_2state { id: button; objectName: "button"; width: 22; height: 22; Accessible.name: "apply" }
        Button_2state { id: offButton; objectName: "offButton"; width: 22; height: 22; enabled: false; Accessible.name: "off" }
        Checkbox { id: check; objectName: "check"; chkStr: "LOOP" }
        RadioButton { id: radio; objectName: "radio"; chkStr: "STATIC"; index: 3 }
        Button_2state { id: hidden; objectName: "hidden"; width: 22; height: 22; visible: false; Accessible.name: "hidden" }
        Slider { id: slider; objectName: "slider"; minIndex: 1; currentIndex: 4; isLight_Speed: true }
        Slider_11 { id: slider11; objectName: "slider11"; currentIndex: 5 }
        SpectrumPicker { id: spectrum; objectName: "spectrum"; height: 12 }
        SteeringWheel { id: wheel; objectName: "wheel" }
        Checkbox { id: runCheck; objectName: "runCheck"; chkStr: "ONCE"; isMacroMode: true }
    }
    Column {
        x: 300
        y: 10
        spacing: 6
        FileList {
            id: files
            objectName: "files"
            height: 70
            mdItems: ListModel {
                ListElement { textX: "one"; textR: "" }
                ListElement { textX: "two"; textR: "" }
                ListElement { textX: "three"; textR: "" }
            }
        }
        FileListButton {
            id: fileButton
            objectName: "fileButton"
            mdItems: ListModel {
                ListElement { textX: "a"; textR: "" }
                ListElement { textX: "b"; textR: "" }
            }
        }
        DropdownList {
            id: list
            objectName: "list"
            mdItems: ListModel {
                ListElement { textX: "ON" }
                ListElement { textX: "OFF" }
                ListElement { textX: "AUTO" }
            }
        }
        TextLink { id: link; objectName: "link"; text: "Undo" }
    }

    SignalSpy { id: buttonSpy; target: button; signalName: "clicked" }
    SignalSpy { id: offSpy; target: offButton; signalName: "clicked" }
    SignalSpy { id: checkSpy; target: check; signalName: "clicked" }
    SignalSpy { id: radioSpy; target: radio; signalName: "clicked" }
    SignalSpy { id: sliderSpy; target: slider; signalName: "sliderClicked" }
    SignalSpy { id: slider11Spy; target: slider11; signalName: "sliderClicked" }
    SignalSpy { id: spectrumSpy; target: spectrum; signalName: "picked" }
    SignalSpy { id: wheelSpy; target: wheel; signalName: "wheelClicked" }
    SignalSpy { id: filesSpy; target: files; signalName: "listElementClicked" }
    SignalSpy { id: filesMenuSpy; target: files; signalName: "listElementRightBtnClicked" }
    SignalSpy { id: fileButtonSpy; target: fileButton; signalName: "listElementClicked" }
    SignalSpy { id: listSpy; target: list; signalName: "listElementClicked" }
    SignalSpy { id: linkSpy; target: link; signalName: "clicked" }

    TestCase {
        name: "KeyboardControls"
        when: windowShown

        function init() {
            Look.animationSpeed = 10
            KeyFocus.ringsShown = false
            for (var spy of [buttonSpy, offSpy, checkSpy, radioSpy, sliderSpy, slider11Spy, spectrumSpy,
                             wheelSpy, filesSpy, filesMenuSpy, fileButtonSpy, listSpy, linkSpy])
                spy.clear()
            check.isSelect = false
            slider.currentIndex = 4
            slider11.currentIndex = 5
            files.lvItems.currentIndex = -1
            list.setCurIndex(-1)
        }

        // Tab goes down the first column then the second, skipping what is
        // disabled or hidden; Shift+Tab goes back.
        function test_tabOrder() {
            var order = ["button", "check", "radio", "slider", "slider11", "spectrum",
                         "cellLeft", "cellRight", "runCheck", "runField", "files", "fileButton", "list", "link"]
            button.forceActiveFocus()
            for (var i = 1; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                compare(root.Window.activeFocusItem.objectName, order[i], "Tab " + i)
            }
            for (var k = order.length - 2; k >= 0; --k) {
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
                compare(root.Window.activeFocusItem.objectName, order[k], "Shift+Tab to " + order[k])
            }
        }

        function test_pressActivates_data() {
            return [
                { tag: "button, Space", item: "button", key: Qt.Key_Space, spy: "buttonSpy", count: 1 },
                { tag: "button, Return", item: "button", key: Qt.Key_Return, spy: "buttonSpy", count: 1 },
                { tag: "button, Enter", item: "button", key: Qt.Key_Enter, spy: "buttonSpy", count: 1 },
                { tag: "button, a letter", item: "button", key: Qt.Key_A, spy: "buttonSpy", count: 0 },
                { tag: "disabled button", item: "offButton", key: Qt.Key_Space, spy: "offSpy", count: 0 },
                { tag: "check box", item: "check", key: Qt.Key_Space, spy: "checkSpy", count: 1, arg: true },
                { tag: "radio button", item: "radio", key: Qt.Key_Return, spy: "radioSpy", count: 1, arg: 3 },
                { tag: "wheel, left cell", item: "cellLeft", key: Qt.Key_Space, spy: "wheelSpy", count: 1, arg: 2 },
                { tag: "text link, Return", item: "link", key: Qt.Key_Return, spy: "linkSpy", count: 1 },
                { tag: "text link, Space", item: "link", key: Qt.Key_Space, spy: "linkSpy", count: 1 }
            ]
        }
        function test_pressActivates(data) {
            var spies = { buttonSpy: buttonSpy, offSpy: offSpy, checkSpy: checkSpy, radioSpy: radioSpy, wheelSpy: wheelSpy,
                          linkSpy: linkSpy }
            var item = findChild(root, data.item)
            item.forceActiveFocus()
            keyClick(data.key)
            var spy = spies[data.spy]
            compare(spy.count, data.count)
            if (data.arg !== undefined)
                compare(spy.signalArguments[0][0], data.arg)
        }

        // keys: what is pressed on the focused control; then the value and
        // the signals sent.
        function test_arrowsStep_data() {
            return [
                { tag: "slider left", item: "slider", keys: [Qt.Key_Left], value: 3, sent: [3] },
                { tag: "slider down", item: "slider", keys: [Qt.Key_Down, Qt.Key_Down], value: 2, sent: [3, 2] },
                { tag: "slider up to its end", item: "slider", keys: [Qt.Key_Up, Qt.Key_Right], value: 4, sent: [] },
                { tag: "slider to its minimum", item: "slider", keys: [Qt.Key_Left, Qt.Key_Left, Qt.Key_Left, Qt.Key_Left],
                  value: 1, sent: [3, 2, 1] },
                { tag: "eleven segments", item: "slider11", keys: [Qt.Key_Right, Qt.Key_Right], value: 7, sent: [6, 7] },
                { tag: "file list from none", item: "files", keys: [Qt.Key_Down], value: 0, sent: [0] },
                { tag: "file list down and up", item: "files", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Up],
                  value: 0, sent: [0, 1, 0] },
                { tag: "file list past its end", item: "files", keys: [Qt.Key_Up, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down],
                  value: 2, sent: [2] }
            ]
        }
        function test_arrowsStep(data) {
            var item = findChild(root, data.item)
            var spy = data.item === "slider" ? sliderSpy : data.item === "slider11" ? slider11Spy : filesSpy
            item.forceActiveFocus()
            for (var k of data.keys)
                keyClick(k)
            var value = data.item === "files" ? files.lvItems.currentIndex : item.currentIndex
            compare(value, data.value)
            var sent = []
            for (var i = 0; i < spy.count; ++i)
                sent.push(spy.signalArguments[i][0])
            compare(sent, data.sent)
        }

        function test_spectrumArrowsPick() {
            spectrum.forceActiveFocus()
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right, Qt.ShiftModifier)
            compare(spectrumSpy.count, 2)
            compare(spectrumSpy.signalArguments[1][3], 13)
            var a = spectrumSpy.signalArguments[1]
            compare([a[0], a[1], a[2]], spectrum.colorAt(13))
            for (var i = 0; i < 10; ++i)
                keyClick(Qt.Key_Right, Qt.ShiftModifier)
            compare(spectrumSpy.signalArguments[spectrumSpy.count - 1][3], 95)
        }

        // A closed list opens on an arrow or Enter; the arrows then move over
        // its entries and Enter takes the one reached.
        function test_dropDownByKeyboard_data() {
            return [
                { tag: "arrow opens, second entry", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down], chosen: 1 },
                { tag: "Space opens, last entry", keys: [Qt.Key_Space, Qt.Key_Up], chosen: 2 },
                { tag: "stops at the first", keys: [Qt.Key_Return, Qt.Key_Down, Qt.Key_Up, Qt.Key_Up], chosen: 0 }
            ]
        }
        function test_dropDownByKeyboard(data) {
            list.forceActiveFocus()
            keyClick(data.keys[0])
            tryCompare(list, "isSelect", true)
            for (var i = 1; i < data.keys.length; ++i)
                keyClick(data.keys[i])
            keyClick(Qt.Key_Return)
            tryCompare(list, "isSelect", false)
            compare(listSpy.count, 1)
            compare(listSpy.signalArguments[0][0], data.chosen)
            compare(list.getCurIndex(), data.chosen)
        }

        function test_fileDropDownByKeyboard() {
            fileButton.forceActiveFocus()
            keyClick(Qt.Key_Down)
            tryCompare(fileButton, "isSelect", true)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            tryCompare(fileButton, "isSelect", false)
            compare(fileButtonSpy.count, 1)
            compare(fileButtonSpy.signalArguments[0][0], 1)
            compare(fileButton.getCurIndex(), 1)
        }

        // Up and Down in the rename field keep the edit and the entry.
        function test_renameKeepsTheArrows() {
            files.forceActiveFocus()
            keyClick(Qt.Key_Down)
            files.editFileName(0)
            keyClick(Qt.Key_Down)
            compare(files.editIndex, 0)
            compare(files.lvItems.currentIndex, 0)
            files.dropEdit()
        }

        // Keys typed into the run count are not a press of its check item.
        function test_runCountKeepsItsKeys() {
            var field = findChild(runCheck, "runField")
            field.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_3)
            compare(runCheck.isSelect, false)
            compare(field.text, "13")
        }

        function test_menuKeyAsksForTheContextMenu() {
            files.forceActiveFocus()
            keyClick(Qt.Key_Menu)
            compare(filesMenuSpy.count, 0, "no current entry: nothing to ask for")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_F10, Qt.ShiftModifier)
            compare(filesMenuSpy.count, 1)
            compare(filesMenuSpy.signalArguments[0][0], 0)
        }

        // The ring: only on the focused control, only while the focus came
        // from the keyboard.
        function ringOf(item) {
            for (var i = 0; i < item.children.length; ++i)
                if (item.children[i] instanceof FocusRing)
                    return item.children[i]
            return null
        }
        function test_ringShowsOnlyForKeyboardFocus() {
            var ring = ringOf(button)
            verify(ring !== null)
            button.forceActiveFocus()
            verify(!ring.visible, "focus without the keyboard")
            KeyFocus.ringsShown = true
            verify(ring.visible)
            verify(Qt.colorEqual(ring.border.color, "#00E5FF"), "the first skin's cyan")
            Look.skinNo = 2
            verify(Qt.colorEqual(ring.border.color, "#FFA31A"), "the second skin's orange")
            Look.skinNo = 1
            verify(ring.width > button.width && ring.height > button.height)
            keyClick(Qt.Key_Tab)
            verify(!ring.visible, "the focus moved on")
            verify(ringOf(check).visible)
        }

        function test_controlsCarryRolesAndNames() {
            compare(check.Accessible.role, Accessible.CheckBox)
            compare(check.Accessible.name, "LOOP")
            check.isSelect = true
            verify(check.Accessible.checked)
            compare(radio.Accessible.name, "STATIC")
            compare(list.Accessible.role, Accessible.ComboBox)
            list.setCurIndex(2)
            compare(list.Accessible.name, "AUTO")
            compare(slider.Accessible.role, Accessible.Slider)
            compare(findChild(wheel, "cellRight").Accessible.name, "Right")
        }
    }
}
