import QtQuick
import ".."

// The model scene: the page container with the four pages, the function and
// profile menus, the key-name tables, page and profile switching.
Item {
    id: _Main_T8
    width: 1000
    height: 600

    // The page shown: 0 keys, 1 macros, 2 colour, 3 backlighting, -1 none.
    property int curID: -1
    // The target of a slide-out in progress.
    property int lastRequested: -1
    // A page slides in or out.
    readonly property bool pageSliding: pageContainer.sliding
    // The settings panel lies over everything but the top bar.
    property bool isCovered: false
    // Only the page area is covered (by the notice of a missing keyboard).
    property bool pageCovered: false
    // The window is on screen (not hidden to the tray, not minimised).
    property bool windowShown: true

    // Key events from the keyboard hook, relayed by the root.
    signal msg_KB(bool isDown, int usbCode)
    // A page starts an operation on the keyboard; the root guards the scene.
    signal protectRequested(int interval)

    // ---- called by the root scene ----

    // The hardware definition, for the pages built after the start.
    property var hwDef: []

    // The pages but the first are built when first shown (or first needed):
    // the start draws its first frame without them, and their files are
    // named rather than typed here so that it does not load their types
    // either. Each reads the profile as it is made.
    readonly property var macroPage: macroLoader.item
    readonly property var colorPage: colorLoader.item
    readonly property var backLightingPage: backLightingLoader.item

    function buildPage(index) {
        readPages()
        var loader = [null, macroLoader, colorLoader, backLightingLoader][index]
        if (loader)
            loader.active = true
    }
    function builtColorPage() { buildPage(2); return colorPage }
    function builtBackLightingPage() { buildPage(3); return backLightingPage }
    // Every page at once, for inspection.
    function buildAllPages() {
        for (var i = 1; i <= 3; ++i)
            buildPage(i)
    }

    function initUI() {
        var hw = ui_View.loadHWDef()
        var names = ui_View.loadUsbStr()
        var codes = ui_View.loadUsbCode()
        var n = ui_View.getMaxProfile()
        keyCodeString.initUI(hw, names, codes)
        _Menu_Prof.initProfile(n)
        _Menu_Prof.currentIndex = Number(ui_View.ui_A1H_GetCurrentProfile())
        hwDef = hw
        pagesRead = false
    }

    // The pages read the profile (and the key page builds its keys) while the
    // opening stands still before the bars come in: doing it before would
    // hold back the opening's first frame, and no page shows until then.
    // Whatever needs a page sooner reads them first.
    property bool pagesRead: false
    function readPages() {
        if (pagesRead)
            return
        pagesRead = true
        _Page_Keydefine.initUI(true, hwDef)
        if (macroPage)
            macroPage.initUI()
        ui_View.syncLed()
        readLighting(true)
    }

    // The lighting pages that exist take the profile's lighting again.
    function readLighting(isFirst) {
        if (colorPage) {
            colorPage.initUI(isFirst, hwDef)
            colorPage.playEffect(colorPage.visible && _Main_T8.windowShown)
        }
        if (backLightingPage)
            backLightingPage.initUI()
    }

    // The keyboard changed its lighting by itself.
    function zzzMorvel() {
        readLighting(false)
    }

    function playOnPowerOn() {
        powerOnScript.restart()
    }

    function placeMenusOffScreen() {
        _Menu_Prof.x = 1000
        _Menu_Func.x = -150
        _Menu_Prof.visible = true
        _Menu_Func.visible = true
    }

    function showFirstPage() {
        readPages()
        pageContainer.visible = true
        buildPage(_Menu_Func.currentIndex)
        curID = _Menu_Func.currentIndex
        slideIn.restart()
    }

    function setSkin() {
        _Menu_Func.setSkin()
    }

    function translateStrings(code) {
        _Page_Keydefine.translateStrings()
        if (macroPage)
            macroPage.translateStrings()
        if (colorPage)
            colorPage.translateStrings()
        if (backLightingPage)
            backLightingPage.translateStrings()
        _Menu_Func.translateStrings()
        _Menu_Prof.translateStrings()
    }

    // Esc: the profile menu's context menu, if it is open.
    function closeOnEscape() {
        return _Menu_Prof.closeOnEscape()
    }

    // ---- the bottom bar ----

    function totalReset() {
        readPages()
        _Page_Keydefine.reset()
        builtColorPage().reset()
        builtBackLightingPage().pageReset()
    }
    function totalLedApply() { builtColorPage().apply() }
    function totalBlgApply() { builtBackLightingPage().pageApply() }
    function totalKeyApply() {
        readPages()
        _Page_Keydefine.apply()
    }

    // ---- profile switching ----

    // A change taken back: the pages show the profile as it is again.
    Connections {
        target: ui_View
        function onDiscardPendingRequested() {
            var pages = _Main_T8.profilePages()
            for (var d = 0; d < pages.length; ++d)
                pages[d].discard()
        }
        function onProfileRestored(profile) {
            if (profile !== _Menu_Prof.currentIndex || !_Main_T8.pagesRead)
                return
            _Page_Keydefine.initUI()
            _Main_T8.readLighting(false)
        }
    }

    // ---- edits not applied yet ----

    // How many edits of the current profile's pages are not applied yet.
    readonly property int pendingCount: (colorPage ? colorPage.pending.count : 0)
                                        + (backLightingPage ? backLightingPage.pending.count : 0)
                                        + _Page_Keydefine.pending.count

    // The same by page, for the native side: calls from outside (D-Bus,
    // korvanctl) that would drop them are refused while there are any.
    readonly property string pendingSummary: {
        var text = ""
        var pages = [[colorPage, 76], [backLightingPage, 86], [_Page_Keydefine, 74]]
        for (var i = 0; i < pages.length; ++i) {
            var page = pages[i][0]
            if (page && page.pending.count > 0)
                text += (text === "" ? "" : ", ") + page.pending.describe(Texts.text(pages[i][1]))
        }
        return text
    }
    Binding {
        target: ui_View
        property: "pendingEdits"
        value: _Main_T8.pendingSummary
    }

    // The pages whose edits belong to the current profile, in the order
    // "ALL SAVE" applies them.
    function profilePages() {
        // Pages not read yet or not built hold nothing of the user's.
        if (!pagesRead)
            return []
        var pages = []
        var color = colorPage, back = backLightingPage
        if (color)
            pages.push({ label: Texts.text(76), tracker: color.pending,
                         apply: function () { color.apply() },
                         discard: function () {
                             color.initUI()
                             color.playEffect(color.visible && _Main_T8.windowShown)
                         } })
        if (back)
            pages.push({ label: Texts.text(86), tracker: back.pending,
                         apply: function () { back.pageApply() },
                         discard: function () { back.initUI() } })
        pages.push({ label: Texts.text(74), tracker: _Page_Keydefine.pending,
                     apply: function () { _Page_Keydefine.apply() },
                     discard: function () { _Page_Keydefine.initUI() } })
        return pages
    }

    // Before something would throw edits of these pages away: asks to apply
    // or discard them, and does it. False when the user cancels.
    function settle(pages) {
        var open = []
        for (var i = 0; i < pages.length; ++i) {
            pages[i].tracker.refresh()
            if (pages[i].tracker.count > 0)
                open.push(pages[i])
        }
        if (open.length === 0)
            return true
        // The profile's pages and the program's options are told apart:
        // only the first reach the keyboard.
        var profileWhat = [], optionsWhat = []
        for (var o = 0; o < open.length; ++o)
            (open[o].options ? optionsWhat : profileWhat).push(open[o].tracker.describe(open[o].label))
        var answer = ui_View.askPending(profileWhat.join(", "), optionsWhat.join(", "))
        if (answer === 2)
            return false
        if (answer === 0) {
            _Main_T8.protectRequested(1600)
            ui_Ctl.runAsOneOperation(function () {
                for (var a = 0; a < open.length; ++a)
                    open[a].apply()
            })
        } else {
            for (var d = 0; d < open.length; ++d)
                open[d].discard()
        }
        return true
    }

    function refreshPending() {
        if (!pagesRead)
            return
        if (colorPage)
            colorPage.pending.refresh()
        if (backLightingPage)
            backLightingPage.pending.refresh()
        _Page_Keydefine.pending.refresh()
    }

    // A profile chosen by the user: edits of the current one are asked
    // about first; on cancel the menu keeps showing the current profile.
    function requestProfile(index) {
        if (index === _Menu_Prof.currentIndex)
            return
        if (!settle(profilePages()))
            return
        _Menu_Prof.currentIndex = index
        switchProfile(index)
    }

    // As a click on the profile's entry that asks nothing: the menu shows it.
    function showProfile(index) {
        _Menu_Prof.currentIndex = index
        switchProfile(index)
    }

    // The key matrix was replaced from outside the window.
    function rereadKeys() {
        _Page_Keydefine.initUI(false, undefined)
    }

    function switchProfile(index) {
        ui_View.ui_21H_SetCurrentProfile(index)
        if (!pagesRead) {
            readPages()
            return
        }
        _Page_Keydefine.initUI()
        ui_View.syncLed()
        // The preview runs the new profile's lighting.
        readLighting(false)
    }

    KeyCodeString {
        id: keyCodeString
    }

    // ---- the page container ----

    Item {
        id: pageContainer
        objectName: "pageContainer"
        x: 171
        y: 96
        width: 759
        height: 442
        clip: true
        visible: false
        enabled: !_Main_T8.isCovered && !_Main_T8.pageCovered
        opacity: _Main_T8.isCovered || _Main_T8.pageCovered ? 0.2 : 1.0

        // Horizontal offset of the pages while they slide.
        property real contentX: 0
        readonly property bool sliding: slideIn.running || slideOut.running

        function show(index) {
            ui_View.playMedia_Index(2)
            if (slideOut.running) {
                _Main_T8.lastRequested = index
                finishSlideOut()
            } else if (slideIn.running) {
                _Main_T8.curID = index
                slideIn.complete()
            } else if (index < 0) {
                _Main_T8.lastRequested = index
                slideOut.restart()
            } else if (_Main_T8.lastRequested < 0) {
                _Main_T8.lastRequested = index
                _Main_T8.curID = index
                slideIn.restart()
            } else {
                _Main_T8.lastRequested = index
                slideOut.restart()
            }
        }

        // The end of a slide-out: the requested page (if any) slides in.
        function finishSlideOut() {
            slideOut.stop()
            contentX = -1518
            _Main_T8.curID = _Main_T8.lastRequested
            if (_Main_T8.curID >= 0)
                slideIn.restart()
        }

        Item {
            id: pages
            x: -pageContainer.contentX
            width: 759
            height: 442

            // The shown page's panel: one picture loaded at a time, not four.
            Image {
                readonly property var panels: ["fnKeydefineBackground", "fnMacroBackground",
                                               "fnColorBackground", "fnCommonBackground"]
                source: _Main_T8.curID >= 0 && _Main_T8.curID < panels.length
                        ? Look.skinPath + "list_center/" + panels[_Main_T8.curID] + ".png" : ""
                smooth: false
            }

            Page_Keydefine {
                id: _Page_Keydefine
                objectName: "_Page_Keydefine"
                visible: _Main_T8.curID === 0
                keyCodeString: keyCodeString
                keyEvents: _Main_T8
                onProtectRequested: function (interval) { _Main_T8.protectRequested(interval) }
            }
            Loader {
                id: macroLoader
                active: false
                source: "Page_Macro.qml"
                onLoaded: {
                    const page = item
                    page.objectName = "_Page_Macro"
                    page.visible = Qt.binding(function () { return _Main_T8.curID === 1 })
                    page.keyCodeString = keyCodeString
                    page.keyEvents = _Main_T8
                    page.initUI()
                    page.translateStrings()
                }
            }
            Loader {
                id: colorLoader
                active: false
                source: "Page_Color.qml"
                onLoaded: {
                    const page = item
                    page.objectName = "_Page_Color"
                    page.visible = Qt.binding(function () { return _Main_T8.curID === 2 })
                    page.keyCodeString = keyCodeString
                    page.keyEvents = _Main_T8
                    page.protectRequested.connect(_Main_T8.protectRequested)
                    page.initUI(true, _Main_T8.hwDef)
                    page.translateStrings()
                    page.playEffect(_Main_T8.colorShown)
                }
            }
            Loader {
                id: backLightingLoader
                active: false
                source: "Page_BackLighting.qml"
                onLoaded: {
                    const page = item
                    page.objectName = "_Page_BackLighting"
                    page.visible = Qt.binding(function () { return _Main_T8.curID === 3 })
                    page.initUI()
                    page.translateStrings()
                }
            }
        }

        NumberAnimation {
            id: slideIn
            target: pageContainer; property: "contentX"; from: -1518; to: 0
            duration: Look.animationSpeed * 0.5; easing.type: Easing.OutCubic
        }
        SequentialAnimation {
            id: slideOut
            NumberAnimation {
                target: pageContainer; property: "contentX"; from: 0; to: -1518
                duration: Look.animationSpeed * 0.5; easing.type: Easing.InCubic
            }
            ScriptAction { script: pageContainer.finishSlideOut() }
        }
    }

    // Showing the colour page runs its preview; showing the backlighting page
    // re-reads the colour table.
    // The preview runs only while it can be seen: its page shown, the window
    // neither hidden to the tray nor minimised.
    readonly property bool colorShown: curID === 2 && _Main_T8.windowShown
    readonly property bool backLightingShown: curID === 3
    // A macro records, the macro page waits for a step's key, or the key
    // page waits for a key to assign.
    readonly property bool capturingKeys: (macroPage !== null && (macroPage.isRecordStart || macroPage.keyCaptureActive))
                                          || _Page_Keydefine.keyCaptureActive
    onColorShownChanged: if (colorPage) colorPage.playEffect(colorShown)
    onBackLightingShownChanged: if (backLightingShown && backLightingPage) backLightingPage.syncColor()

    // ---- menus ----

    Menu_Func {
        id: _Menu_Func
        objectName: "_Menu_Func"
        x: 8
        y: 180
        visible: false
        enabled: !_Main_T8.isCovered
        opacity: _Main_T8.isCovered ? 0.2 : 1.0
        onIndexChanged_btn: function (currentIndex) {
            _Main_T8.buildPage(currentIndex)
            pageContainer.show(currentIndex)
        }
    }

    Menu_Prof {
        id: _Menu_Prof
        objectName: "_Menu_Prof"
        x: 1000 - width - 8
        y: 95
        visible: false
        enabled: !_Main_T8.isCovered
        opacity: _Main_T8.isCovered ? 0.2 : 1.0
        onIndexChanged_btn: function (currentIndex) { _Main_T8.switchProfile(currentIndex) }
        onEntryRequested: function (index) { _Main_T8.requestProfile(index) }
    }

    // ---- power-on: both menus slide in, then the first page ----

    SequentialAnimation {
        id: powerOnScript
        ScriptAction { script: _Main_T8.placeMenusOffScreen() }
        ParallelAnimation {
            NumberAnimation {
                target: _Menu_Prof; property: "x"; to: 1000 - _Menu_Prof.width - 8
                duration: Look.animationSpeed; easing.type: Easing.OutElastic
            }
            NumberAnimation {
                target: _Menu_Func; property: "x"; to: 8
                duration: Look.animationSpeed; easing.type: Easing.OutElastic
            }
        }
        ScriptAction { script: _Main_T8.showFirstPage() }
    }
}
