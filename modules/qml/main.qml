import QtQuick
import Korvan.Seam
import "basic"
import "T8"
import "common"

// Root scene: the entry points the native side calls by name, the global look
// under its designed names, the opening and closing scripts, window dragging,
// the busy protection and the settings panel.
Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false
    clip: true

    // The global look under the names the native side reads; the settings
    // page sets the values (Look, Texts).
    readonly property int globalSetting_size: Look.textSize
    readonly property color globalSetting_color: Look.textColor
    readonly property color globalSetting_color_enable: Look.textColorEnable
    readonly property color globalSetting_color_disable: Look.textColorDisable
    readonly property int animation_speed: Look.animationSpeed
    readonly property var globalSetting_stringList: Texts.strings
    readonly property string globalSetting_fontFamily: Look.fontFamily
    readonly property int skin_No: Look.skinNo
    readonly property bool isCustomBackground: Look.isCustomBackground
    readonly property url sourceCustomBackground: Look.backgroundUrl
    readonly property bool isMainBackground: main_T8.curID === -1
    readonly property bool isTw: Texts.isTw
    // What the native side says (Seam), under the names the scene reads.
    // After every device scan; empty while connected.
    readonly property string keyboardStatusText: Seam.keyboardStatusText
    // The window is on screen (not hidden, not minimised).
    readonly property bool windowShown: Seam.windowShown
    // For a few seconds after each change: where it went.
    readonly property string applyResultText: Seam.applyResultText
    // A macro records or a key is captured for assignment: keys are the user's.
    readonly property bool capturingKeys: main_T8.capturingKeys
    Binding { target: Seam; property: "capturingKeys"; value: mainIten.capturingKeys }
    // The focus last moved by keyboard (Tab, an arrow), not by a click; the
    // focus rings show only then.
    readonly property bool focusFromKeyboard: Seam.focusFromKeyboard
    Binding { target: KeyFocus; property: "ringsShown"; value: mainIten.focusFromKeyboard }
    // A change can be taken back (Ctrl+Z, or "Undo" beside the result line).
    readonly property bool undoAvailable: Seam.canUndo
    // A control hidden or disabled with the focus (its page slid away, the
    // settings panel covers it) would still take Enter: the scene takes the
    // focus back, and Tab goes on from there.
    readonly property bool focusStranded: Window.activeFocusItem !== null
                                          && (!Window.activeFocusItem.visible || !Window.activeFocusItem.enabled)
    // Later, not inside the change: taking the focus changes what the
    // binding reads, a loop.
    onFocusStrandedChanged: if (focusStranded) reclaimFocus.restart()
    Timer {
        id: reclaimFocus
        interval: 0
        onTriggered: if (mainIten.focusStranded) mainIten.forceActiveFocus()
    }

    // Where every skin picture lives, relative to the working directory.
    readonly property string skinPath: Look.skinPath

    // The running protection's length, for inspection.
    readonly property alias protectInterval: protectTimer.interval

    signal msg_KB(bool isDown, int usbCode)
    onMsg_KB: function (isDown, usbCode) { main_T8.msg_KB(isDown, usbCode) }

    // ---- what the native side calls: by name (initUI, zzzMorvel, run, close,
    // detectKeyboard, detectMouse, setProtectUI) or through the Seam ----

    // Ctrl+S: "ALL SAVE", where its button can be clicked.
    function saveAll() {
        if (upItem.isGlobalSettingSelect)
            return false
        downItem.totalSave()
        return true
    }

    // Esc: closes an open list, else the profile's context menu, else the
    // settings panel, else puts away the notice of a missing keyboard.
    function closeOnEscape() {
        if (firstStartGuide.close())
            return true
        if (Popups.openSlide) {
            Popups.openSlide.close()
            return true
        }
        if (main_T8.closeOnEscape())
            return true
        if (upItem.isGlobalSettingSelect) {
            closeSettings()
            return true
        }
        if (!keyboardMissing.shown)
            return false
        keyboardMissing.putAway = true
        return true
    }

    function setProtectUI(interval) {
        busyIndicator.visible = true
        ui_View.setEnabled(false)
        var ms = Number(interval)
        // The same interval lets a running count go on; a new one counts anew.
        if (protectTimer.running && protectTimer.interval === ms)
            return
        protectTimer.interval = ms
        protectTimer.elapsed = false
        protectTimer.restart()
    }

    function initUI() {
        _Page_Globalsetting.initUI()
        main_T8.initUI()
    }

    // What the native side asks of the scene.
    Connections {
        target: Seam
        function onApplyingChanged() {
            closeWhenSent.endWhenSettled()
            protectTimer.endWhenSettled()
        }
        function onProfileSelected(index) { main_T8.showProfile(index) }
        function onProfileRequested(index) { main_T8.requestProfile(index) }
        function onSaveAllRequested() { mainIten.saveAll() }
        function onEscapePressed() { mainIten.closeOnEscape() }
        function onKeyMatrixReplaced() { main_T8.rereadKeys() }
        function onPendingRecountDue() { mainIten.refreshPending() }
        function onGuideRequested() { mainIten.showGuide() }
        function onCloseWithoutAskingRequested() { mainIten.closeNow() }
        function onSessionEnding() {
            if (!mainIten.settleAll())
                Seam.holdSessionEnd()
        }
    }

    // ---- edits not applied yet ----

    function settingsPage() {
        return { label: Texts.text(1), tracker: _Page_Globalsetting.pending, options: true,
                 apply: function () { _Page_Globalsetting.apply() },
                 discard: function () { _Page_Globalsetting.initUI() } }
    }

    // The native side asks after the user's input: each page counts again.
    function refreshPending() {
        main_T8.refreshPending()
        _Page_Globalsetting.pending.refresh()
    }

    // The settings panel closes unless the user keeps its edits open.
    function closeSettings() {
        if (!main_T8.settle([settingsPage()]))
            return false
        upItem.isGlobalSettingSelect = false
        return true
    }

    // Before the program ends (×, the tray's Quit, a logout): true when it may.
    function settleAll() {
        return main_T8.settle(main_T8.profilePages().concat([settingsPage()]))
    }

    function zzzMorvel() {
        main_T8.zzzMorvel()
    }

    function run() {
        endScript.stop()
        if (environment.loading) {
            startWhenLoaded.enabled = true
            return
        }
        environment.loadAside = false
        startScript.restart()
    }

    // The opening's first frame has its background.
    Connections {
        id: startWhenLoaded
        target: environment
        enabled: false
        function onLoadingChanged() {
            if (environment.loading)
                return
            startWhenLoaded.enabled = false
            mainIten.run()
        }
    }

    function close() {
        if (!settleAll())
            return
        closeWhenSent.start()
    }

    // The first-start guide, once the opening has ended.
    function showGuide() {
        guideWhenOpened.start()
    }

    Timer {
        id: guideWhenOpened
        interval: 100
        repeat: true
        onTriggered: {
            if (startScript.running || barsScript.running || main_T8.curID < 0 || main_T8.pageSliding
                    || endScript.running)
                return
            stop()
            firstStartGuide.open()
        }
    }

    // Ending on a signal: nobody is there to answer a question.
    function closeNow() {
        closeWhenSent.start()
    }

    // What was applied on the way out reaches the keyboard before the end:
    // the closing waits for the writer to settle (Seam.applying).
    QtObject {
        id: closeWhenSent
        property bool waiting: false
        function start() {
            waiting = true
            endWhenSettled()
        }
        function endWhenSettled() {
            if (!waiting || Seam.applying)
                return
            waiting = false
            // An opening still waiting for its pictures never comes.
            startWhenLoaded.enabled = false
            endScript.restart()
        }
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    function detectMouse(isDown, buttonCode, x, y) {
    }

    // ---- functions the pages use ----

    function setSkin() {
        downItem.setSkin()
        main_T8.setSkin()
    }

    function translateStrings(code) {
        _Page_Globalsetting.translateStrings()
        main_T8.translateStrings(code)
    }

    // ---- scene, bottom to top ----

    MouseArea {
        id: dragArea
        objectName: "dragArea"
        anchors.fill: parent
        Accessible.ignored: true
        property real pressX: 0
        property real pressY: 0
        onPressed: function (mouse) {
            pressX = mouse.x
            pressY = mouse.y
        }
        // The window moves with the pointer, so the pressed point stays valid.
        onPositionChanged: function (mouse) {
            if (!pressed)
                return
            ui_Ctl.onXChanged(Math.round(mouse.x - pressX))
            ui_Ctl.onYChanged(Math.round(mouse.y - pressY))
        }
    }

    Environment {
        id: environment
        objectName: "environment"
        opacity: 0
        isMainBackground: mainIten.isMainBackground
    }

    Main_T8 {
        id: main_T8
        objectName: "main_T8"
        isCovered: upItem.isGlobalSettingSelect
        windowShown: mainIten.windowShown
        onProtectRequested: function (interval) { mainIten.setProtectUI(interval) }
        pageCovered: keyboardMissing.shown
    }

    KeyboardMissingPanel {
        id: keyboardMissing
        objectName: "keyboardMissing"
        x: 171
        y: 96
        width: 759
        height: 442
        presence: ui_View.keyboardPresence
        pageShown: main_T8.curID >= 0 && !upItem.isGlobalSettingSelect
    }

    Environment_Decoration {
        id: decoration
        opacity: 0
    }

    Menu_Down {
        id: downItem
        objectName: "downItem"
        y: 600
        enabled: !upItem.isGlobalSettingSelect
        opacity: upItem.isGlobalSettingSelect ? 0.2 : 1.0
        onProtectRequested: function (interval) { mainIten.setProtectUI(interval) }
        onBtnTotalResetClicked: {
            if (ui_View.confirmAllReset())
                main_T8.totalReset()
        }
        onBtnTotalLedApplyClicked: main_T8.totalLedApply()
        onBtnTotalBlgApplyClicked: main_T8.totalBlgApply()
        onBtnTotalKeyApplyClicked: main_T8.totalKeyApply()
    }

    Menu_Up {
        id: upItem
        objectName: "upItem"
        y: -600
        onBtnClicked: function (btnIndex) {
            if (btnIndex === 0) {
                if (isGlobalSettingSelect)
                    mainIten.closeSettings()
                else
                    isGlobalSettingSelect = true
            } else if (btnIndex === 1) {
                ui_Ctl.onMinimize()
            } else if (btnIndex === 2) {
                mainIten.close()
            }
        }
        onIsGlobalSettingSelectChanged: upItem.isGlobalSettingSelect ? globalPanel.show() : globalPanel.close()

        // The settings panel slides in over the left of the window (in the bar's
        // slot, so that Tab reaches it from the gear).
        Item {
            id: globalPanel
            objectName: "globalPanel"
            x: 5
            y: 27
            width: 340
            height: 420
            clip: true
            visible: false

            property real contentX: 340

            function show() {
                if (panelClosing.running) {
                    finishClosing()
                    show()
                } else if (panelOpening.running) {
                    panelOpening.complete()
                } else {
                    visible = true
                    panelOpening.restart()
                }
            }

            function close() {
                if (panelClosing.running) {
                    finishClosing()
                } else if (panelOpening.running) {
                    panelOpening.complete()
                    close()
                } else {
                    panelClosing.restart()
                }
            }

            function hide() { visible = false }

            function finishClosing() {
                panelClosing.stop()
                contentX = 340
                visible = false
            }

            Page_Globalsetting {
                id: _Page_Globalsetting
                objectName: "_Page_Globalsetting"
                x: globalPanel.contentX
                onSkinChosen: mainIten.setSkin()
                onLanguageChosen: function (code) { mainIten.translateStrings(code) }
                onCloseRequested: upItem.isGlobalSettingSelect = false
            }

            NumberAnimation {
                id: panelOpening
                target: globalPanel; property: "contentX"; from: 340; to: 0
                duration: Look.animationSpeed * 0.8; easing.type: Easing.OutCubic
            }
            SequentialAnimation {
                id: panelClosing
                NumberAnimation {
                    target: globalPanel; property: "contentX"; from: 0; to: 340
                    duration: Look.animationSpeed * 0.8; easing.type: Easing.OutCubic
                }
                ScriptAction { script: globalPanel.hide() }
            }
        }
    }

    Image {
        id: logo
        objectName: "logo"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 270
        opacity: 0
        source: Look.skinPath + "frame/web_0.png"
    }

    FirstStartGuide {
        id: firstStartGuide
        objectName: "firstStartGuide"
        z: 98
        onDismissed: ui_View.guide.dismiss()
    }

    // ---- busy protection ----

    BusyIndicator {
        id: busyIndicator
        objectName: "busyIndicator"
        anchors.centerIn: parent
        z: 99
        visible: false
    }

    Timer {
        id: protectTimer
        objectName: "protectTimer"
        interval: 1000
        repeat: false
        // "LOADING" stays while the keyboard still takes the click's
        // commands; the result line follows it.
        property bool elapsed: false
        onTriggered: {
            elapsed = true
            endWhenSettled()
        }
        function endWhenSettled() {
            if (!elapsed || running || Seam.applying)
                return
            elapsed = false
            ui_View.setEnabled(true)
            busyIndicator.visible = false
        }
    }

    // ---- opening and closing ----

    SequentialAnimation {
        id: startScript
        objectName: "startScript"
        ScriptAction {
            script: {
                ui_View.playMedia_Index(1)
                mainIten.height = 600
                mainIten.visible = true
            }
        }
        ParallelAnimation {
            SequentialAnimation {
                NumberAnimation { target: logo; property: "opacity"; from: 0; to: 1; duration: Look.animationSpeed; easing.type: Easing.InCirc }
                NumberAnimation { target: logo; property: "y"; from: 270; to: 4; duration: Look.animationSpeed * 1.5; easing.type: Easing.OutExpo }
            }
            NumberAnimation { targets: [environment, decoration]; property: "opacity"; from: 0; to: 1; duration: Look.animationSpeed; easing.type: Easing.OutCirc }
        }
        ScriptAction { script: pagesThenBars.start() }
    }

    // Nothing moves here: the pages read the profile unseen, then the bars
    // come. Outside the animation's step: reading asks the keyboard, which
    // runs the event loop, and an event loop inside an animation step can
    // leave the animations that step starts never running.
    Timer {
        id: pagesThenBars
        interval: 0
        onTriggered: {
            main_T8.readPages()
            barsScript.restart()
            main_T8.playOnPowerOn()
        }
    }

    ParallelAnimation {
        id: barsScript
        NumberAnimation { target: upItem; property: "y"; from: -600; to: 0; duration: Look.animationSpeed; easing.type: Easing.OutElastic }
        NumberAnimation { target: downItem; property: "y"; from: 600; to: 600 - downItem.height; duration: Look.animationSpeed; easing.type: Easing.OutElastic }
    }

    SequentialAnimation {
        id: endScript
        objectName: "endScript"
        NumberAnimation { target: mainIten; property: "height"; from: 600; to: 0; duration: Look.animationSpeed; easing.type: Easing.InOutCubic }
        ScriptAction { script: ui_Ctl.onClose() }
    }

    // What is wrong with the keyboard, in the bottom bar's free left part;
    // nothing while it is connected.
    Text {
        id: keyboardStatus
        objectName: "keyboardStatus"
        x: 24
        y: downItem.y + (downItem.height - height) / 2
        width: 570 - (undoLink.visible ? undoLink.width + 12 : 0)
        visible: text !== ""
        opacity: downItem.opacity
        text: mainIten.applyResultText !== "" ? mainIten.applyResultText : mainIten.keyboardStatusText
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
        color: Look.textColorEnable
        // Read out through resultLine and statusLine below.
        Accessible.ignored: true
    }

    // The result line's way back: what the last change replaced returns,
    // on the keyboard too.
    TextLink {
        id: undoLink
        objectName: "undoLink"
        x: keyboardStatus.x + keyboardStatus.contentWidth + 12
        y: downItem.y + (downItem.height - height) / 2
        visible: mainIten.applyResultText !== "" && mainIten.undoAvailable
        opacity: downItem.opacity
        text: Texts.status("resultUndo", "Undo")
        onClicked: Seam.requestUndo()
    }

    // For screen readers the one line is two alerts, each read out when it
    // appears: what the last operation did (with Ctrl+Z, the keyboard's way
    // back, while there is one) and what is wrong with the keyboard. A new
    // sentence hides and shows its alert again, so it is read even while the
    // line was already there.
    onApplyResultTextChanged: resultLine.say(applyResultText)
    onKeyboardStatusTextChanged: statusLine.say(keyboardStatusText)
    component Announcement: Item {
        property string said: ""
        // Out of the tree while hidden. Qt tells a change of visibility only
        // for an item in the tree: hidden before it leaves, in before shown.
        function say(text) {
            if (text === said)
                return
            visible = false
            Accessible.ignored = true
            said = text
            if (text === "")
                return
            Accessible.ignored = false
            visible = true
        }
        visible: false
        Accessible.role: Accessible.AlertMessage
        Accessible.ignored: true
        Accessible.name: said
    }
    Announcement {
        id: resultLine
        objectName: "resultLine"
        anchors.fill: keyboardStatus
        Accessible.description: mainIten.undoAvailable ? Texts.status("a11yUndoHint", "Ctrl+Z to undo") : ""
    }
    Announcement {
        id: statusLine
        objectName: "statusLine"
        anchors.fill: keyboardStatus
    }
}
