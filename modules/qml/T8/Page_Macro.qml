pragma ComponentBehavior: Bound
import QtQuick
import ".."
import "../common"

// Macro page (page 1): the macro files on the left, the steps of the selected
// file on the right, the edit column between them and the step inserters
// below. Every change of the steps is written to the file at once.
Item {
    id: _Page_Macro
    width: 759
    height: 442

    property bool isRecordStart: false
    // The key field waits for the key of a step.
    readonly property bool keyCaptureActive: keyCapture.isSelect
    // Keys pressed since the recording began, by USB code.
    property var recordHeld: ({})
    property string scrapbook: ""
    property bool isUnlimitedCopy: false
    property int delayValue: 1000
    // The file entry being renamed in place.
    property int renamingIndex: -1
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // What relays the keyboard hook's msg_KB(isDown, usbCode).
    property var keyEvents: null

    readonly property int fileIndex: fileList.lvItems.currentIndex
    readonly property bool hasFile: fileIndex >= 0 && fileIndex < fileList.mdItems.count
    readonly property int stepIndex: stepList.lvItems.currentIndex
    readonly property bool hasStep: stepIndex >= 0 && stepIndex < stepList.mdItems.count

    readonly property string cmdDown: "    [Down]"
    readonly property string cmdUp: "      [Up]"
    readonly property string cmdDelay: "   [Delay]"
    readonly property var mouseTexts: ["LEFT", "RIGHT", "MIDDLE", "BACKWARD", "FORWARD"]

    function selectedName() {
        return hasFile ? String(fileList.mdItems.get(fileIndex).textX) : ""
    }

    // ---- entry points ----

    function initUI() {
        refreshMacroFiles()
        refreshMacroActions()
    }

    function translateStrings() {
        for (var i = 0; i < 5 && i < mouseList.mdItems.count; ++i)
            mouseList.mdItems.setProperty(i, "textX", Texts.fill(122, Texts.text(51 + i)))
    }

    function detectKeyboard(isDown, usbCode) {
        keyCapture.detectKeyboard(isDown, usbCode)
        if (!isRecordStart)
            return
        var name = keyCodeString.keycodeTostr(usbCode)
        if (name === undefined)
            return
        // A key held as the recording began (Enter or Space on Record) would
        // leave a release without its press.
        if (!isDown && !recordHeld[usbCode])
            return
        recordHeld[usbCode] = isDown
        stepList.mdItems.append({ textX: String(name), textR: isDown ? cmdDown : cmdUp })
        // Once per burst of keys, not once per key.
        if (!scrollToEnd.running)
            scrollToEnd.start()
        if (stepList.mdItems.count >= ui_View.recordStepLimit()) {
            // Said first: stopping saves the macro, which may warn (and wait)
            // that it is too long for the keyboard's slot.
            ui_View.recordingFull()
            stopRecord()
        }
    }

    Timer {
        id: scrollToEnd
        interval: 0
        onTriggered: stepList.lvItems.positionViewAtEnd()
    }

    function refreshMacroFiles() {
        fileList.mdItems.clear()
        var names = ui_View.getMacroIniNames()
        for (var i = 0; i < names.length; ++i)
            fileList.mdItems.append({ textX: String(names[i]).slice(0, -4), textR: "" })
        fileList.lvItems.currentIndex = -1
    }

    function refreshMacroActions() {
        stepList.mdItems.clear()
        if (hasFile) {
            var lines = ui_View.loadMacroIni(selectedName())
            for (var i = 0; i < lines.length; ++i)
                stepList.mdItems.append(splitLine(String(lines[i])))
        }
        stepList.lvItems.currentIndex = -1
    }

    // ---- steps ----

    // The command is the last 10 characters, the value all before them.
    function splitLine(line) {
        var cut = Math.max(0, line.length - 10)
        return { textX: line.slice(0, cut), textR: line.slice(cut) }
    }

    function lineAt(i) {
        var step = stepList.mdItems.get(i)
        return String(step.textX) + String(step.textR)
    }

    function stepLines() {
        var result = []
        for (var i = 0; i < stepList.mdItems.count; ++i)
            result[result.length] = lineAt(i)
        return result
    }

    function save() {
        if (!ui_View.saveMacroIni(selectedName(), stepLines())) {
            stepList.mdItems.clear()
            stepList.lvItems.currentIndex = -1
        }
    }

    // Before the selected step (which stays selected), or at the end.
    function insertSteps(steps) {
        var sel = hasStep ? stepIndex : -1
        var at = sel >= 0 ? sel : stepList.mdItems.count
        for (var i = 0; i < steps.length; ++i)
            stepList.mdItems.insert(at + i, steps[i])
        stepList.lvItems.currentIndex = sel >= 0 ? sel + steps.length : -1
        save()
    }

    // The step taking its place, or else the new last one, becomes selected.
    function removeSelected() {
        var sel = stepIndex
        stepList.mdItems.remove(sel)
        var count = stepList.mdItems.count
        stepList.lvItems.currentIndex = count === 0 ? -1 : Math.min(sel, count - 1)
    }

    function deleteStep() {
        if (!hasStep)
            return
        removeSelected()
        save()
    }

    function cutStep() {
        if (!hasStep)
            return
        isUnlimitedCopy = false
        scrapbook = lineAt(stepIndex)
        removeSelected()
        save()
    }

    function pasteStep() {
        if (scrapbook === "" || !hasFile)
            return
        var step = splitLine(scrapbook)
        if (!isUnlimitedCopy)
            scrapbook = ""
        insertSteps([step])
    }

    function copyStep() {
        if (!hasStep)
            return
        isUnlimitedCopy = true
        scrapbook = lineAt(stepIndex)
    }

    function insertPair(name) {
        insertSteps([{ textX: name, textR: cmdDown }, { textX: name, textR: cmdUp }])
    }

    function addMouse() {
        var entry = mouseList.defaultIndex
        if (!hasFile || entry < 0 || entry > 4)
            return
        insertPair(String(keyCodeString.mousecodeTostr(0xF0 + entry)))
    }

    function addKey() {
        var name = keyCodeString.keycodeTostr(keyCapture.tmpKeycodeUSB)
        if (!hasFile || keyCapture.tmpKeycodeUSB <= 0 || name === undefined)
            return
        insertPair(String(name))
    }

    // The typed delay, raised to at least 10 ms.
    function commitDelay() {
        var n = parseInt(delayField.text, 10)
        delayValue = Math.max(10, isNaN(n) ? 0 : Math.min(n, 65535))
        delayField.text = String(delayValue)
    }

    function addDelay() {
        if (!hasFile)
            return
        commitDelay()
        insertSteps([{ textX: String(delayValue), textR: cmdDelay }])
    }

    // ---- recording ----

    function startRecord() {
        if (!hasFile || isRecordStart)
            return
        stepList.mdItems.clear()
        stepList.lvItems.currentIndex = -1
        recordHeld = ({})
        if (selectedName() !== "")
            isRecordStart = true
    }

    function stopRecord() {
        if (!isRecordStart)
            return
        isRecordStart = false
        save()
    }

    // ---- files ----

    function selectFileByName(name) {
        for (var i = 0; i < fileList.mdItems.count; ++i) {
            if (String(fileList.mdItems.get(i).textX) === name) {
                fileList.lvItems.currentIndex = i
                return
            }
        }
        fileList.lvItems.currentIndex = -1
    }

    // The store may refuse a rename (name in use, unsafe name): the list is
    // rebuilt from the files, and the selection follows the selected file.
    function renameFinished(oldName, newName) {
        // The entry already shows the typed text.
        var selected = (hasFile && fileIndex === renamingIndex) ? oldName : selectedName()
        renamingIndex = -1
        ui_View.renameMacroIniFile(oldName, newName)
        var names = ui_View.getMacroIniNames()
        var renamed = names.indexOf(newName + ".bin") >= 0 && names.indexOf(oldName + ".bin") < 0
        refreshMacroFiles()
        if (selected !== "")
            selectFileByName(selected === oldName && renamed ? newName : selected)
        refreshMacroActions()
    }

    function openMenu(index) {
        var item = fileList.lvItems.itemAtIndex(index)
        var p = item ? item.mapToItem(_Page_Macro, item.width - 20, item.height / 2)
                     : fileList.mapToItem(_Page_Macro, fileList.width / 2, 0)
        contextMenu.entry = index
        contextMenu.x = Math.min(p.x, width - contextMenu.width - 4)
        contextMenu.y = Math.min(p.y, height - contextMenu.height - 4)
        contextMenu.open()
        // Asked for from the keyboard (the menu key on the list): the
        // arrows go on in the menu.
        if (fileList.activeFocus)
            menuRepeater.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
    }

    function menuAction(action) {
        var index = contextMenu.entry
        contextMenu.close()
        if (index < 0 || index >= fileList.mdItems.count)
            return
        var name = String(fileList.mdItems.get(index).textX)
        if (action === 0) {
            ui_View.loadMacroIniFromFile(name)
            if (index === fileIndex)
                refreshMacroActions()
        } else if (action === 1) {
            ui_View.saveMacroIniToFile(name)
        } else if (action === 2) {
            renamingIndex = index
            fileList.editFileName(index)
        }
    }

    // ---- scene ----

    Connections {
        target: _Page_Macro.keyEvents
        function onMsg_KB(isDown, usbCode) { _Page_Macro.detectKeyboard(isDown, usbCode) }
    }

    // Files.
    Text {
        x: fileFrame.x
        y: fileFrame.y - 26
        text: Texts.text(44)
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
        font.bold: true
        color: Look.textColor
    }
    Image {
        id: fileFrame
        x: 40
        y: 66
        width: 151
        height: 200
        source: "file:modules/img/skin" + Look.skinNo + "/common/filelist_BASE.png"
        smooth: false
    }
    FileList {
        id: fileList
        objectName: "macroFileList"
        Accessible.name: Texts.text(44)
        x: fileFrame.x + 5
        y: fileFrame.y + 1
        width: 141
        height: 198
        enabled: !_Page_Macro.isRecordStart
        onListElementClicked: function (index) {
            contextMenu.close()
            _Page_Macro.refreshMacroActions()
        }
        onListElementRightBtnClicked: function (index) { _Page_Macro.openMenu(index) }
        onEditFileName_completed: function (oldName, newName) { _Page_Macro.renameFinished(oldName, newName) }
    }

    // Edit column, with each button's label on its left while hovered.
    Column {
        id: editColumn
        x: 264
        y: fileFrame.y + 29
        spacing: 18

        Repeater {
            model: [{ icon: "solid-delete", label: 80, name: "deleteButton" },
                    { icon: "solid-cut", label: 81, name: "cutButton" },
                    { icon: "solid-paste", label: 82, name: "pasteButton" },
                    { icon: "solid-copy", label: 83, name: "copyButton" }]
            delegate: Button_2state {
                id: editButton
                required property var modelData
                required property int index
                objectName: modelData.name
                Accessible.name: Texts.text(modelData.label)
                width: 22
                height: 22
                enabled: index === 2 ? (_Page_Macro.scrapbook !== "" && _Page_Macro.hasFile) : _Page_Macro.hasStep
                source0: "file:modules/img/skin" + Look.skinNo + "/common/" + modelData.icon + "_0.png"
                source1: "file:modules/img/skin" + Look.skinNo + "/common/" + modelData.icon + "_1.png"
                onClicked: {
                    if (index === 0) _Page_Macro.deleteStep()
                    else if (index === 1) _Page_Macro.cutStep()
                    else if (index === 2) _Page_Macro.pasteStep()
                    else _Page_Macro.copyStep()
                }
                Text {
                    anchors.right: parent.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: editButton.mouse.containsMouse && editButton.enabled
                    text: Texts.text(editButton.modelData.label)
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize
                    font.bold: true
                    color: Look.textColor
                }
            }
        }
    }

    // Steps, with Record and Stop on the header.
    Item {
        id: stepHeader
        x: stepFrame.x
        y: stepFrame.y - 30
        width: stepFrame.width
        height: 24

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: Texts.text(45)
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            font.bold: true
            color: Look.textColor
        }
        Rectangle {
            id: recordDot
            anchors.right: recordButton.left
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: "#FF3B3B"
            visible: _Page_Macro.isRecordStart
            SequentialAnimation on opacity {
                running: recordDot.visible
                loops: Animation.Infinite
                NumberAnimation { from: 1.0; to: 0.25; duration: 500 }
                NumberAnimation { from: 0.25; to: 1.0; duration: 500 }
            }
        }
        Button_2state {
            id: recordButton
            objectName: "recordButton"
            Accessible.name: Texts.status("a11yRecord", "Record")
            anchors.right: stopButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            enabled: _Page_Macro.hasFile && !_Page_Macro.isRecordStart
            source0: "file:modules/img/skin" + Look.skinNo + "/common/record_0.png"
            source1: "file:modules/img/skin" + Look.skinNo + "/common/record_1.png"
            onClicked: _Page_Macro.startRecord()
        }
        Button_2state {
            id: stopButton
            objectName: "stopButton"
            Accessible.name: Texts.status("a11yStop", "Stop")
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            enabled: _Page_Macro.isRecordStart
            source0: "file:modules/img/skin" + Look.skinNo + "/common/stop_0.png"
            source1: "file:modules/img/skin" + Look.skinNo + "/common/stop_1.png"
            onClicked: _Page_Macro.stopRecord()
        }
    }
    Rectangle {
        id: stepFrame
        x: 322
        y: fileFrame.y
        width: 759 - 40 - x
        height: 200
        color: "transparent"
        border.color: Look.textColorEnable
        opacity: 0.35
    }
    FileList {
        id: stepList
        objectName: "stepList"
        Accessible.name: Texts.text(45)
        x: stepFrame.x + 1
        y: stepFrame.y + 1
        width: stepFrame.width - 2
        height: stepFrame.height - 2
    }

    // Inserters, each with its Add button on the right.
    Row {
        id: inserters
        x: 40
        y: fileFrame.y + fileFrame.height + 36
        spacing: (759 - 80 - 3 * 180) / 2

        Row {
            spacing: 7
            DropdownList {
                id: mouseList
                objectName: "mouseList"
                z: 2
                enabled: _Page_Macro.hasFile
                opacity: enabled ? 1.0 : Look.disabledOpacity
                Component.onCompleted: {
                    for (var i = 0; i < 5; ++i)
                        mdItems.append({ textX: Texts.fill(122, _Page_Macro.mouseTexts[i]) })
                    setCurIndex(0)
                }
            }
            Button_2state {
                objectName: "addMouseButton"
                Accessible.name: Texts.status("a11yAddMouse", "Add the mouse action")
                width: 22
                height: 22
                enabled: _Page_Macro.hasFile && mouseList.defaultIndex >= 0 && mouseList.defaultIndex < 5
                source0: "file:modules/img/skin" + Look.skinNo + "/common/add_0.png"
                source1: "file:modules/img/skin" + Look.skinNo + "/common/add_1.png"
                onClicked: _Page_Macro.addMouse()
            }
        }
        Row {
            spacing: 7
            KeyInput_2 {
                id: keyCapture
                objectName: "keyCapture"
                keyCodeString: _Page_Macro.keyCodeString
                enabled: _Page_Macro.hasFile
                opacity: enabled ? 1.0 : Look.disabledOpacity
            }
            Button_2state {
                objectName: "addKeyButton"
                Accessible.name: Texts.status("a11yAddKey", "Add the key")
                width: 22
                height: 22
                enabled: _Page_Macro.hasFile && keyCapture.tmpKeycodeUSB > 0
                source0: "file:modules/img/skin" + Look.skinNo + "/common/add_0.png"
                source1: "file:modules/img/skin" + Look.skinNo + "/common/add_1.png"
                onClicked: _Page_Macro.addKey()
            }
        }
        Row {
            spacing: 7
            Rectangle {
                id: delayBox
                width: 151
                height: 23
                color: "#FF000000"
                border.color: (delayField.activeFocus || delayArea.containsMouse) ? Look.textColor : Look.textColorEnable
                enabled: _Page_Macro.hasFile
                opacity: enabled ? 1.0 : Look.disabledOpacity
                Accessible.role: Accessible.EditableText
                Accessible.ignored: !visible
                Accessible.name: Texts.status("a11yDelay", "Delay in milliseconds")

                MouseArea {
                    id: delayArea
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: delayField.forceActiveFocus()
                }
                Row {
                    anchors.centerIn: parent
                    height: parent.height
                    FitText {
                        // The field and the unit keep their size; a long word shrinks.
                        width: Math.min(implicitWidth, delayBox.width - 8 - delayField.width - delayUnit.width)
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: Texts.around(123)[0]
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize
                        color: delayField.activeFocus ? Look.textColor : Look.textColorEnable
                    }
                    TextInput {
                        id: delayField
                        objectName: "delayField"
                        height: parent.height
                        verticalAlignment: TextInput.AlignVCenter
                        text: String(_Page_Macro.delayValue)
                        maximumLength: 5
                        validator: IntValidator { bottom: 0; top: 65535 }
                        selectByMouse: true
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize
                        color: Look.textColor
                        selectionColor: Look.textColor
                        selectedTextColor: "#000000"
                        onAccepted: { _Page_Macro.commitDelay(); focus = false }
                        Accessible.name: Texts.status("a11yDelay", "Delay in milliseconds")
                        Accessible.ignored: !visible
                        activeFocusOnTab: true
                        FocusRing { target: delayBox; shown: delayField.activeFocus }
                    }
                    Text {
                        id: delayUnit
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: Texts.around(123)[1]
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize
                        color: delayField.activeFocus ? Look.textColor : Look.textColorEnable
                    }
                }
            }
            Button_2state {
                objectName: "addDelayButton"
                Accessible.name: Texts.status("a11yAddDelay", "Add the delay")
                width: 22
                height: 22
                enabled: _Page_Macro.hasFile
                source0: "file:modules/img/skin" + Look.skinNo + "/common/add_0.png"
                source1: "file:modules/img/skin" + Look.skinNo + "/common/add_1.png"
                onClicked: _Page_Macro.addDelay()
            }
        }
    }

    // Context menu of a file entry; a click anywhere else closes it.
    MouseArea {
        anchors.fill: parent
        visible: contextMenu.visible
        Accessible.ignored: true
        onPressed: contextMenu.close()
    }
    Rectangle {
        id: contextMenu
        objectName: "macroContextMenu"
        property int entry: -1
        width: 47
        height: 4 * 20 + 2
        visible: false
        opacity: 0
        color: "#E00A0C10"
        border.color: Look.textColorEnable
        radius: 2

        function open() {
            fadeOut.stop()
            visible = true
            fadeIn.restart()
        }
        function hide() {
            visible = false
            entry = -1
        }
        function close() {
            if (!visible || fadeOut.running)
                return
            fadeIn.stop()
            fadeOut.restart()
        }

        NumberAnimation { id: fadeIn; target: contextMenu; property: "opacity"; from: 0; to: 1; duration: Look.animationSpeed * 1.5; easing.type: Easing.OutExpo }
        SequentialAnimation {
            id: fadeOut
            NumberAnimation { target: contextMenu; property: "opacity"; to: 0; duration: Look.animationSpeed; easing.type: Easing.OutExpo }
            ScriptAction { script: contextMenu.hide() }
        }

        Column {
            x: 1
            y: 1
            Repeater {
                id: menuRepeater
                model: [{ label: 84 }, { label: 85 },
                        { label: 112 }, { label: 78 }]
                delegate: Item {
                    id: menuEntry
                    required property var modelData
                    required property int index
                    objectName: "macroMenuEntry" + index
                    width: 45
                    height: 20
                    Accessible.role: Accessible.MenuItem
                    Accessible.ignored: !visible
                    Accessible.name: Texts.text(menuEntry.modelData.label)
                    Accessible.onPressAction: _Page_Macro.menuAction(menuEntry.index)
                    // Esc, Tab and an action give the focus back to the list,
                    // unless the action took it (renaming).
                    Keys.onShortcutOverride: function (event) { event.accepted = event.key === Qt.Key_Escape }
                    Keys.onPressed: function (event) {
                        if (KeyFocus.stepAlong(event, menuRepeater, menuEntry.index))
                            return
                        if (KeyFocus.isPress(event))
                            _Page_Macro.menuAction(menuEntry.index)
                        else if (event.key === Qt.Key_Escape || event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
                            contextMenu.close()
                        else
                            return
                        event.accepted = true
                        if (menuEntry.activeFocus)
                            fileList.forceActiveFocus(Qt.TabFocusReason)
                    }
                    FocusRing { outset: -1 }
                    Rectangle {
                        anchors.fill: parent
                        color: Look.textColor
                        opacity: entryArea.containsMouse ? 0.12 : 0
                    }
                    Text {
                        anchors.centerIn: parent
                        text: Texts.text(menuEntry.modelData.label)
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize - 2
                        color: entryArea.containsMouse ? Look.textColor : Look.textColorEnable
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: _Page_Macro.menuAction(menuEntry.index)
                    }
                }
            }
        }
    }
}
