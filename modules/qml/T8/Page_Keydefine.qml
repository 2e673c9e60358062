import QtQuick
import ".."
import Korvan.Formats
import "../common"

// Key assignment page (page 0): gives any key another standard key, a media
// function, a macro or a combination, and switches gaming mode. Key codes
// change only here and reach the keyboard with apply().
Item {
    id: _Page_Keydefine
    width: 759
    height: 442

    property bool isGameMode: false
    // The key field waits for a key press to assign.
    readonly property bool keyCaptureActive: keyInput.isIn
    // First-level menu: 0 keyboard, 1 media, 2 macro, 3 combination, -1 none.
    property int menuIndex: -1
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // What relays the keyboard hook's msg_KB(isDown, usbCode).
    property var keyEvents: null
    // The scene stays locked this long while the keyboard works.
    signal protectRequested(int interval)

    onIsGameModeChanged: gameMode.isSelect = isGameMode

    readonly property var mediaCodes: KeyCode.mediaCodes()
    // The table's names of the media functions (56 to 73) and of the kinds.
    readonly property var mediaTexts: [Texts.text(56), Texts.text(57), Texts.text(58), Texts.text(59),
        Texts.text(60), Texts.text(61), Texts.text(62), Texts.text(63), Texts.text(64), Texts.text(65),
        Texts.text(66), Texts.text(67), Texts.text(68), Texts.text(69), Texts.text(70), Texts.text(71),
        Texts.text(72), Texts.text(73)]
    readonly property var kindTexts: [Texts.text(46), Texts.text(48), Texts.text(50)]

    function fill(model, texts) {
        model.clear()
        for (var i = 0; i < texts.length; ++i)
            model.append({ textX: String(texts[i]), textR: "" })
    }

    function selectedKey() {
        var key = _Model.getKey[_Model.curKeyMatrix]
        return _Model.isKey(key) ? key : null
    }

    function selectedCode() {
        var key = selectedKey()
        return key ? key.keyCode : 0
    }

    // Placeholders hold 0 whatever is set.
    function setSelectedCode(code) {
        var key = selectedKey()
        if (key)
            key.keyCode = KeyCode.word(code)
    }

    function closeLists() {
        if (kindList.isSelect) kindList.closeList()
        if (mediaList.isSelect) mediaList.closeList()
        if (macroList.isSelect) macroList.closeList()
    }

    function clearSecondLevel() {
        keyInput.setKeycodeUSB(-1)
        mediaList.setCurIndex(-1)
        macroList.setCurIndex(-1)
        comboBox.keyname = "【 " + Texts.text(49) + " 】"
    }

    function setMenu(index) {
        menuIndex = index
        kindList.setCurIndex(index)
    }

    // ---- entry points ----

    function initUI(isFirst, hw) {
        if (isFirst === true)
            _Model.build(hw)
        refreshMacroFiles()
        ui_View.getComboKey(false)
        for (var i = 0; i < _Model.slotCount; ++i) {
            var key = _Model.getKey[i]
            if (!_Model.isKey(key))
                continue
            key.keyCode = KeyCode.fromPair(ui_View.getKeydefine(i))
        }
        keyCodeToUI(selectedCode(), _Model.curKeyMatrix)
        isGameMode = Number(ui_View.ui_82H_GetKeyboardMode()) !== 0
        pendingTracker.markApplied()
    }

    function translateStrings() {
        for (var k = 0; k < kindTexts.length && k < kindList.mdItems.count; ++k)
            kindList.mdItems.setProperty(k, "textX", Texts.text(46 + 2 * k))
        for (var m = 0; m < mediaTexts.length && m < mediaList.mdItems.count; ++m)
            mediaList.mdItems.setProperty(m, "textX", Texts.text(56 + m))
    }

    // Rebuilds the macro entries; the chosen entry stays chosen by its name.
    function refreshMacroFiles() {
        var cur = macroList.getCurIndex()
        var chosen = (cur >= 0 && cur < macroList.mdItems.count) ? macroList.mdItems.get(cur).textX : null
        var names = ui_View.getMacroIniNames()
        var texts = []
        for (var i = 0; i < names.length; ++i)
            texts.push(String(names[i]).slice(0, -4))
        fill(macroList.mdItems, texts)
        macroList.setCurIndex(chosen === null ? -1 : texts.indexOf(chosen))
    }

    function keyCodeToUI(code, matrix) {
        code = Number(code)
        clearSecondLevel()
        var kind = KeyCode.kind(code)
        if (kind === KeyCode.Standard) {
            var combo = Number(ui_View.getCurrentKeyMatrix(matrix))
            if (combo > 0) {
                var partners = KeyCode.comboPartners(combo)
                comboBox.setKeycodeUSB(KeyCode.usage(code), partners[0], partners[1])
                setMenu(3)
            } else {
                keyInput.setKeycodeUSB(KeyCode.usage(code))
                setMenu(0)
            }
        } else if (kind === KeyCode.Media) {
            mediaList.setCurIndex(mediaCodes.indexOf(code))
            setMenu(1)
        } else if (kind === KeyCode.Macro) {
            refreshMacroFiles()
            var found = -1, runs = 0
            for (var i = 0; i < macroList.mdItems.count; ++i) {
                var config = ui_View.loadMacroIniConfig(macroList.mdItems.get(i).textX)
                if (config.length > 0 && (Number(config[0]) & 0xFF) === KeyCode.macroSlot(code) && Number(config[0]) >= 0) {
                    found = i
                    runs = config.length > 1 ? Number(config[1]) : 1
                }
            }
            macroList.setCurIndex(found)
            // The bound macro's play mode and count, so Apply keeps them.
            var mode = KeyCode.macroMode(code)
            if (mode === 1 || mode === 2) {
                playOnce.isSelect = mode === 1
                playLoop.isSelect = mode === 2
            }
            if (found >= 0 && runs >= 1)
                playOnce.macroRunTimes = runs
            setMenu(2)
        } else {
            setMenu(-1)
        }
    }

    // Binds macro entry `index` to the selected key with the chosen play mode.
    function chooseMacro(index) {
        if (index < 0 || index >= macroList.mdItems.count)
            return
        var name = macroList.mdItems.get(index).textX
        var config = ui_View.loadMacroIniConfig(name)
        if (!config || config.length === 0)
            return
        var macroIndex = Number(config[0])
        var mode = playLoop.isSelect ? 2 : 1
        config[2] = playOnce.macroRunTimes
        ui_View.setMacroIniConfig(name, config)
        ui_View.ui_10H_SetMacroKey(macroIndex, name)
        setSelectedCode(KeyCode.macro(mode, macroIndex))
    }

    // A standard key for the selected one, dropped on the box or captured by it.
    function giveStandardKey(code) {
        ui_View.ui_AAAAH_SetComboKeyMatrix(_Model.curKeyMatrix, 0, 0, false)
        if (KeyCode.isStandard(code)) {
            setSelectedCode(code)
            keyInput.setKeycodeUSB(code)
        }
    }

    function dropKey(source) {
        giveStandardKey(source.keyCode_Default)
    }

    function resetKey() {
        ui_View.ui_AAAAH_SetComboKeyMatrix(_Model.curKeyMatrix, 0, 0, false)
        var key = selectedKey()
        if (key)
            key.keyCode = key.keyCode_Default
        keyCodeToUI(selectedCode(), _Model.curKeyMatrix)
    }

    function reset() {
        ui_View.getComboKey(true)
        for (var i = 0; i < _Model.slotCount; ++i) {
            var key = _Model.getKey[i]
            if (_Model.isKey(key))
                key.keyCode = key.keyCode_Default
        }
        keyCodeToUI(selectedCode(), _Model.curKeyMatrix)
    }

    function applyButton() {
        playOnce.cancelInput()
        _Page_Keydefine.protectRequested(800)
        if (menuIndex === 2)
            chooseMacro(macroList.getCurIndex())
        apply()
    }

    // Every slot's function as the key table is sent.
    function keyCodes() {
        var codes = []
        for (var i = 0; i < _Model.slotCount; ++i) {
            var key = _Model.getKey[i]
            codes[codes.length] = _Model.isKey(key) ? key.keyCode : 0
        }
        return codes
    }

    function apply() {
        ui_View.ui_0C0DH_SetKeyMatrix(KeyCode.toBytes(keyCodes()))
        pendingTracker.markApplied()
    }

    // Keys given a function that is not applied yet.
    readonly property alias pending: pendingTracker
    function pendingSnapshot() {
        return _Page_Keydefine.keyCodes()
    }
    function pendingUnits() { return [{ unit: "keys" }] }
    PendingTracker {
        id: pendingTracker
        page: _Page_Keydefine
    }

    // ---- scene ----

    // A click beside the controls closes an open list.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onPressed: function (mouse) { _Page_Keydefine.closeLists(); mouse.accepted = false }
    }

    Model_KeyDefine_T8 {
        id: _Model
        objectName: "keyboardModel"
        x: 23
        y: 97
        dropTarget: keyInput
        onKeyClicked: function (matrix) {
            _Page_Keydefine.closeLists()
            curKeyMatrix = matrix
            _Page_Keydefine.keyCodeToUI(getKey[matrix].keyCode, matrix)
        }
        onKeyDropped: function (sourceKey) { _Page_Keydefine.dropKey(sourceKey) }
    }

    // Menus: first level, then the control of the chosen kind to its right.
    Item {
        id: menus
        objectName: "keyMenus"
        x: 23
        y: 24
        width: 560
        height: 70
        enabled: _Page_Keydefine.isGameMode
        opacity: enabled ? 1.0 : Look.disabledOpacity

        Text {
            x: 0
            y: -18
            text: Texts.text(1)
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize - 1
            font.bold: true
            color: Look.textColorEnable
        }

        // First in the Tab chain; open, it lies over the rest by its own z.
        DropdownList {
            id: kindList
            objectName: "kindList"
            x: 0
            Component.onCompleted: _Page_Keydefine.fill(mdItems, _Page_Keydefine.kindTexts)
            onListElementClicked: function (index) {
                _Page_Keydefine.clearSecondLevel()
                _Page_Keydefine.menuIndex = index
            }
        }

        KeyInput {
            id: keyInput
            objectName: "keyInput"
            x: 167
            visible: _Page_Keydefine.menuIndex === 0
            isIn: _Model.isOverTarget
            keyCodeString: _Page_Keydefine.keyCodeString
            keyEvents: _Page_Keydefine.keyEvents
            onClearKey: _Page_Keydefine.setSelectedCode(0)
            onKeyChosen: function (usbCode) { _Page_Keydefine.giveStandardKey(usbCode) }
        }

        Checkbox {
            id: playOnce
            objectName: "playOnce"
            x: 167
            y: 32
            visible: _Page_Keydefine.menuIndex === 2
            isSelect: true
            isMacroMode: true
            chkStr: Texts.text(116)
            onClicked: { isSelect = true; playLoop.isSelect = false }
        }

        Checkbox {
            id: playLoop
            objectName: "playLoop"
            x: 167
            y: 54
            visible: _Page_Keydefine.menuIndex === 2
            isSelect: false
            chkStr: Texts.text(117)
            onClicked: { isSelect = true; playOnce.isSelect = false }
        }

        ComboBox {
            id: comboBox
            objectName: "comboBox"
            x: 167
            visible: _Page_Keydefine.menuIndex === 3
            keyCodeString: _Page_Keydefine.keyCodeString
            keyEvents: _Page_Keydefine.keyEvents
            onClearKey: {
                if (keycodeUSB0 !== 0)
                    _Page_Keydefine.setSelectedCode(keycodeUSB0)
                ui_View.ui_AAAAH_SetComboKeyMatrix(_Model.curKeyMatrix, keycodeUSB1, keycodeUSB2, false)
            }
        }

        // The second-level lists last, so that an open one lies over the
        // check items below it.
        FileListButton {
            id: mediaList
            objectName: "mediaList"
            x: 167
            visible: _Page_Keydefine.menuIndex === 1
            Component.onCompleted: _Page_Keydefine.fill(mdItems, _Page_Keydefine.mediaTexts)
            onListElementClicked: function (index) {
                if (index >= 0 && index < _Page_Keydefine.mediaCodes.length)
                    _Page_Keydefine.setSelectedCode(_Page_Keydefine.mediaCodes[index])
            }
        }

        FileListButton {
            id: macroList
            objectName: "macroList"
            x: 167
            visible: _Page_Keydefine.menuIndex === 2
            onRequestToUpdateList: _Page_Keydefine.refreshMacroFiles()
            onListElementClicked: function (index) { _Page_Keydefine.chooseMacro(index) }
        }
    }

    // Reset (this key) and Apply.
    ResetApplyBar {
        id: buttons
        objectName: "keyButtons"
        // Left of the profile menu, which overlaps the page's right edge.
        x: 620
        y: 14
        enabled: _Page_Keydefine.isGameMode
        opacity: enabled ? 1.0 : Look.disabledOpacity
        resetName: "keyResetButton"
        applyName: "keyApplyButton"
        pendingCount: pendingTracker.count
        hoverNames: true
        onResetClicked: _Page_Keydefine.resetKey()
        onApplyClicked: _Page_Keydefine.applyButton()
    }

    Checkbox {
        id: gameMode
        objectName: "gameMode"
        x: 23
        y: 442 - 22 - height
        chkStr: Texts.text(79)
        onClicked: function (select) { _Page_Keydefine.setGameMode(select) }
    }

    function setGameMode(on) {
        isGameMode = on
        ui_View.ui_02H_SetKeyboardMode(on ? 1 : 0)
    }

    // The key controls wait for gaming mode: a click on one says why, in one
    // line beside the switch, with the way to turn it on.
    MouseArea {
        objectName: "gameModeLockArea"
        // The menus and the Reset/Apply frame, and the free gap between them.
        x: menus.x
        y: Math.min(menus.y, buttons.y)
        width: buttons.x + buttons.width - x
        height: Math.max(menus.y + menus.height, buttons.y + buttons.height) - y
        visible: !_Page_Keydefine.isGameMode
        onClicked: lockLine.show()
    }

    Row {
        id: lockLine
        objectName: "gameModeLock"
        anchors.left: gameMode.right
        anchors.leftMargin: 18
        anchors.verticalCenter: gameMode.verticalCenter
        spacing: 10
        visible: false

        function show() {
            visible = true
            lockTimer.restart()
        }

        Timer {
            id: lockTimer
            interval: 8000
            onTriggered: lockLine.visible = false
        }
        Connections {
            target: _Page_Keydefine
            function onIsGameModeChanged() { if (_Page_Keydefine.isGameMode) lockLine.visible = false }
        }

        Text {
            text: Texts.status("lockText", "Keys get new functions only with %1 on.", [Texts.text(79)])
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: Look.textColorEnable
        }
        TextLink {
            objectName: "gameModeTurnOn"
            text: Texts.status("lockTurnOn", "Turn it on")
            idleColor: Look.textColor
            hoverColor: "#ffffff"
            onClicked: _Page_Keydefine.setGameMode(true)
        }
    }
}
