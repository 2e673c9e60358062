import QtQuick
import QtTest
import Korvan.Seam
import modules.qml

// The whole scene for keyboard and screen-reader users: every control that
// takes a click has a name, Tab reaches the bars and the shown page only, and
// the names follow the language.
TestCase {
    id: test
    name: "SceneAccess"
    when: windowShown && loader.status === Loader.Ready
    width: 1000
    height: 600
    visible: true

    Loader {
        id: loader
        source: "qrc:/modules/qml/main.qml"
    }

    property var scene: loader.item

    function findByName(item, name) {
        if (item.objectName === name)
            return item
        for (var i = 0; i < item.children.length; ++i) {
            var found = findByName(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function child(name) {
        var found = findByName(scene, name)
        verify(found, "no item " + name)
        return found
    }

    function initTestCase() {
        scene.setProtectUI(1)
        scene.initUI()
        child("_Page_Globalsetting")._AnimationSpeed = 10
        scene.setProtectUI(0)
        scene.run()
        tryCompare(child("main_T8"), "curID", 0, 3000)
        // The pages not shown at the start are built on first use; all of them here.
        child("main_T8").buildAllPages()
        tryCompare(child("pageContainer"), "contentX", 0, 3000)
        tryCompare(child("downItem"), "y", 600 - child("downItem").height, 3000)
    }

    function showPage(index) {
        var menu = child("_Menu_Func")
        if (child("main_T8").curID !== index)
            menu.select(index)
        tryCompare(child("main_T8"), "curID", index, 3000)
        tryCompare(child("pageContainer"), "contentX", 0, 3000)
    }

    function setSettings(open) {
        child("upItem").isGlobalSettingSelect = open
        tryCompare(child("globalPanel"), "contentX", open ? 0 : 340, 3000)
        tryCompare(child("globalPanel"), "visible", open, 3000)
    }

    // A name left for later, as the AT-SPI walk (tests/e2e/a11y_walk.py)
    // knows it: a generic word and a number ("Colour 1"), a template, a
    // script's value.
    readonly property var placeholder: /^((colou?r|farbe|couleur|цвет|颜色|顏色|色|색|swatch|item|button)\s*\d+|.*%\d.*|undefined|null|NaN|\[object .*\]|QQuick.*)$/iu

    // A control a click drives: every shown, enabled MouseArea that is not
    // marked as a mere background, and every item of the shared control
    // types. Its nearest ancestor with an accessible role (itself for a
    // control) must carry a name, and not a placeholder; none at all is a
    // fault as well.
    function isSharedControl(item) {
        return item instanceof Button_2state || item instanceof Checkbox || item instanceof RadioButton
            || item instanceof Slider || item instanceof DropdownList || item instanceof FileListButton
            || item instanceof FileList || item instanceof KeyInput || item instanceof KeyInput_2
            || item instanceof ComboBox || item instanceof SpectrumPicker || item instanceof SteeringWheel
    }
    function describe(item) {
        var path = []
        for (var p = item; p && p !== scene; p = p.parent)
            path.unshift(p.objectName !== "" ? p.objectName : String(p).split("(")[0])
        return path.join("/")
    }
    function unnamed(root) {
        var faults = []
        function visit(item) {
            if (!item.visible || !item.enabled || item.opacity === 0 || item.Accessible.ignored)
                return
            var clickable = item instanceof MouseArea
            if (clickable || isSharedControl(item)) {
                var p = clickable ? item.parent : item
                while (p && p !== scene && p.Accessible.role === Accessible.NoRole)
                    p = p.parent
                if (!p || p === scene)
                    faults.push(describe(item) + ": no accessible ancestor")
                else if (String(p.Accessible.name).trim() === "")
                    faults.push(describe(item) + ": " + describe(p) + " has no name")
            }
            if (item.Accessible.role !== Accessible.NoRole && placeholder.test(String(item.Accessible.name).trim()))
                faults.push(describe(item) + ": placeholder name " + item.Accessible.name)
            for (var i = 0; i < item.children.length; ++i)
                visit(item.children[i])
        }
        visit(root)
        return faults
    }

    // What a screen reader is not to find: an item in the accessibility tree
    // (a role or a name, not ignored; a text field has its role from Qt) that
    // is hidden. Qt keeps hidden items in the tree, only marked so, and a
    // reader may still say them.
    function hiddenInTree(root) {
        var faults = []
        function visit(item, shown) {
            shown = shown && item.visible
            if (!shown && !item.Accessible.ignored
                    && (item.Accessible.role !== Accessible.NoRole || String(item.Accessible.name) !== ""))
                faults.push(describe(item) + ": hidden, yet in the tree as " + item.Accessible.name)
            for (var i = 0; i < item.children.length; ++i)
                visit(item.children[i], shown)
        }
        visit(root, true)
        return faults
    }

    function test_everyClickableHasAName_data() {
        return [
            { tag: "key page, keyboard kind", page: 0, keyMenu: 0 },
            { tag: "key page, media kind", page: 0, keyMenu: 1 },
            { tag: "key page, macro kind", page: 0, keyMenu: 2 },
            { tag: "key page, combination kind", page: 0, keyMenu: 3 },
            { tag: "key page, list open", page: 0, keyMenu: 1, open: "mediaList" },
            { tag: "macro page", page: 1 },
            { tag: "macro page, list open", page: 1, open: "mouseList" },
            { tag: "colour page", page: 2 },
            { tag: "colour page, list open", page: 2, open: "effectList" },
            { tag: "backlighting page", page: 3 },
            { tag: "profile context menu", page: 3, context: true },
            { tag: "settings panel", page: 0, settings: true },
            { tag: "settings panel, list open", page: 0, settings: true, open: "languageList" }
        ]
    }
    function test_everyClickableHasAName(data) {
        showPage(data.page)
        var keyPage = child("_Page_Keydefine")
        keyPage.isGameMode = true
        if (data.keyMenu !== undefined)
            keyPage.menuIndex = data.keyMenu
        setSettings(data.settings === true)
        if (data.context)
            child("_Menu_Prof").openContextMenu(1)
        if (data.open) {
            child(data.open).showList()
            tryCompare(child(data.open), "isSelect", true, 3000)
        }

        var faults = unnamed(scene).concat(hiddenInTree(scene))

        if (data.open) {
            child(data.open).closeList()
            tryCompare(child(data.open), "isSelect", false, 3000)
        }
        if (data.context)
            child("_Menu_Prof").closeContextMenu()
        setSettings(false)
        keyPage.isGameMode = false
        compare(faults.length, 0, faults.join("\n"))
    }

    // A swatch says its colour: the family word of the language in force,
    // and the code. The families are hue sectors, with lightness for black,
    // grey, white, brown and pink.
    SwatchRow {
        id: namedRow
        count: 1
        colors: [0, 0, 0]
    }
    function languageIndex(code) {
        var map = ui_View.chkLanguages(), i = 0
        for (var name in map) {
            if (map[name] === code)
                return i
            ++i
        }
        return -1
    }
    function test_swatchNamesSayTheColour_data() {
        return [
            { tag: "green", rgb: [0, 255, 0], name: "Green, #00FF00" },
            { tag: "the default cyan", rgb: [0, 255, 255], name: "Cyan, #00FFFF" },
            { tag: "peach", rgb: [255, 200, 150], name: "Orange, #FFC896" },
            { tag: "amber", rgb: [255, 180, 0], name: "Orange, #FFB400" },
            { tag: "khaki", rgb: [200, 200, 100], name: "Yellow, #C8C864" },
            { tag: "lavender", rgb: [200, 170, 255], name: "Purple, #C8AAFF" },
            { tag: "light red", rgb: [255, 180, 180], name: "Pink, #FFB4B4" },
            { tag: "sage", rgb: [160, 190, 160], name: "Green, #A0BEA0" },
            { tag: "red past 345 degrees", rgb: [255, 0, 40], name: "Red, #FF0028" },
            { tag: "deep pink", rgb: [255, 20, 147], name: "Pink, #FF1493" },
            { tag: "magenta", rgb: [255, 0, 255], name: "Magenta, #FF00FF" },
            { tag: "blue", rgb: [0, 0, 255], name: "Blue, #0000FF" },
            { tag: "saddle brown", rgb: [139, 69, 19], name: "Brown, #8B4513" },
            { tag: "dark red is black", rgb: [40, 0, 0], name: "Black, #280000" },
            { tag: "grey", rgb: [128, 128, 128], name: "Grey, #808080" },
            { tag: "off-white", rgb: [250, 245, 240], name: "White, #FAF5F0" },
            { tag: "out of range read as 0 to 255", rgb: [300, -5, "x"], name: "Red, #FF0000" },
            { tag: "German", rgb: [0, 255, 0], name: "Grün, #00FF00", language: "042000" },
            { tag: "Simplified Chinese", rgb: [255, 255, 255], name: "白色，#FFFFFF", language: "025044" }
        ]
    }
    function test_swatchNamesSayTheColour(data) {
        var page = child("_Page_Globalsetting")
        page.setLanguage(languageIndex(data.language ? data.language : "031000"))
        namedRow.colors = data.rgb
        var name = findByName(namedRow, "swatch0").Accessible.name
        page.setLanguage(languageIndex("031000"))
        compare(name, data.name)
    }

    // The one line at the bottom is two alerts for screen readers: the
    // result (with Ctrl+Z while there is something to take back) and the
    // keyboard's status, each shown, and so read out, with its sentence.
    function test_resultAndStatusLinesAreAlerts() {
        var result = child("resultLine")
        var status = child("statusLine")
        compare(result.Accessible.role, Accessible.AlertMessage)
        compare(status.Accessible.role, Accessible.AlertMessage)
        var undoBefore = Seam.canUndo
        Seam.keyboardStatusText = "Keyboard not found."
        Seam.applyResultText = "Saved to P01 and sent to the keyboard."
        verify(result.visible && status.visible)
        compare(result.Accessible.name, "Saved to P01 and sent to the keyboard.")
        compare(status.Accessible.name, "Keyboard not found.")
        Seam.canUndo = true
        compare(result.Accessible.description, "Ctrl+Z to undo")
        Seam.canUndo = false
        compare(result.Accessible.description, "")
        // Gone from the line, gone from the tree.
        Seam.applyResultText = ""
        Seam.keyboardStatusText = ""
        verify(!result.visible && !status.visible)
        verify(!child("keyboardStatus").visible)
        Seam.canUndo = undoBefore
    }

    // Picture-only buttons are named from the language pack in force.
    function test_namesFollowTheLanguage() {
        var page = child("_Page_Globalsetting")
        var map = ui_View.chkLanguages()
        var german = -1, english = -1, i = 0
        for (var name in map) {
            if (map[name] === "042000") german = i
            if (map[name] === "031000") english = i
            ++i
        }
        verify(german >= 0 && english >= 0)
        var gear = child("btnSetting")
        var minimise = child("btnMinimize")
        page.setLanguage(german)
        compare(gear.Accessible.name, "Einstellungen")
        compare(minimise.Accessible.name, "Minimieren")
        compare(child("btnAllSave").Accessible.name, Texts.text(114))
        verify(Texts.text(114) !== "ALL SAVE")
        compare(child("soundList").Accessible.name, Texts.text(27) + ": " + Texts.text(31))
        page.setLanguage(english)
        compare(gear.Accessible.name, "Settings")
        compare(child("soundList").Accessible.name, "SOUND: ON")
        compare(child("btnAllSave").Accessible.name, "ALL SAVE")
    }

    // Tab from the first control all the way round: the shown page's
    // controls, the function and profile menus, the bottom bar and the top
    // bar each come once; the settings panel, when open, takes the place of
    // the dimmed page and menus.
    function tabCycle() {
        var first = child("btnSetting")
        first.forceActiveFocus()
        var seen = [first]
        for (var n = 0; n < 200; ++n) {
            keyClick(Qt.Key_Tab)
            var now = test.Window.activeFocusItem
            verify(now !== null, "Tab left the scene")
            if (now === first)
                return seen
            verify(seen.indexOf(now) < 0, "reached twice: " + describe(now))
            seen.push(now)
        }
        fail("Tab did not come round")
    }
    function within(item, ancestorName) {
        var a = child(ancestorName)
        for (var p = item; p; p = p.parent)
            if (p === a)
                return true
        return false
    }
    function test_tabGoesRoundTheShownParts_data() {
        return [
            { tag: "key page", page: 0, settings: false },
            { tag: "colour page", page: 2, settings: false },
            { tag: "settings panel", page: 0, settings: true }
        ]
    }
    function test_tabGoesRoundTheShownParts(data) {
        showPage(data.page)
        child("_Page_Keydefine").isGameMode = true
        setSettings(data.settings)
        var cycle = tabCycle()
        for (var it of cycle)
            verify(it.visible && it.enabled, describe(it))
        // Shift+Tab walks the same way back.
        for (var k = cycle.length - 1; k >= cycle.length - 4; --k) {
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(test.Window.activeFocusItem, cycle[k], describe(cycle[k]))
        }
        setSettings(false)
        child("_Page_Keydefine").isGameMode = false
        var count = function (name) { return cycle.filter(function (it) { return within(it, name) }).length }
        // The settings panel sits in the bar, between the gear and minimise.
        compare(count("upItem") - count("globalPanel"), 3, "gear, minimise, close")
        if (data.settings) {
            verify(count("_Page_Globalsetting") > 8)
            compare(count("pageContainer"), 0)
            compare(count("_Menu_Func"), 0)
            compare(count("downItem"), 0)
        } else {
            compare(count("_Page_Globalsetting"), 0)
            compare(count("_Menu_Func"), 4)
            compare(count("_Menu_Prof"), ui_View.getMaxProfile())
            compare(count("downItem"), 2)
            verify(count("pageContainer") >= 5, count("pageContainer"))
        }
    }

    // The function menu by keyboard: arrows move along it, Enter opens the
    // page of the entry reached.
    function test_functionMenuByKeyboard() {
        showPage(0)
        child("fnEntry0").forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        verify(child("fnEntry2").activeFocus)
        keyClick(Qt.Key_Up)
        verify(child("fnEntry1").activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(child("main_T8"), "curID", 1, 3000)
        keyClick(Qt.Key_Space)
        tryCompare(child("main_T8"), "curID", -1, 3000)
        showPage(0)
    }

    // The profile menu by keyboard: the menu key opens the context menu on
    // the focused entry, the arrows move in it and Tab closes it with the
    // focus back on the entry.
    function test_profileMenuByKeyboard() {
        var menu = child("_Menu_Prof")
        var before = menu.currentIndex
        child("profileEntry0").forceActiveFocus()
        keyClick(Qt.Key_Down)
        verify(child("profileEntry1").activeFocus)
        keyClick(Qt.Key_Menu)
        verify(child("contextMenu").visible)
        compare(menu.contextEntry, 1)
        verify(child("contextEntry0").activeFocus)
        keyClick(Qt.Key_Down)
        verify(child("contextEntry1").activeFocus)
        keyClick(Qt.Key_Tab)
        verify(child("profileEntry1").activeFocus)
        tryCompare(child("contextMenu"), "visible", false, 3000)
        compare(menu.currentIndex, before, "only Enter on an entry switches")
    }

    // The macro file list: Down makes the first file current (its steps show
    // and the edit controls join the Tab chain), the menu key opens its
    // context menu with the focus in it, Esc closes it back to the list.
    // (The window's own Esc shortcut gives way to the open menu.)
    function test_macroFilesByKeyboard() {
        showPage(1)
        var files = child("macroFileList")
        verify(files.mdItems.count > 0, "no macro file in the run-time tree")
        files.forceActiveFocus()
        keyClick(Qt.Key_Down)
        compare(files.lvItems.currentIndex, 0)
        verify(child("_Page_Macro").hasFile)
        keyClick(Qt.Key_Menu)
        verify(child("macroContextMenu").visible)
        verify(child("macroMenuEntry0").activeFocus)
        keyClick(Qt.Key_Down)
        verify(child("macroMenuEntry1").activeFocus)
        keyClick(Qt.Key_Escape)
        verify(files.activeFocus)
        tryCompare(child("macroContextMenu"), "visible", false, 3000)
        // No step chosen: the edit buttons stay out; Record is next.
        keyClick(Qt.Key_Tab)
        verify(child("recordButton").activeFocus)

        // Space on the step's key field: the scene captures, and the release
        // of Space is not the key taken.
        var field = child("keyCapture")
        field.forceActiveFocus()
        keyClick(Qt.Key_Space)
        verify(field.isSelect)
        verify(scene.capturingKeys)
        scene.detectKeyboard(false, 0x2C)
        verify(field.isSelect, "Space's release taken")
        scene.detectKeyboard(true, 0x04)
        compare(field.tmpKeycodeUSB, 0x04)
        verify(!scene.capturingKeys)
        showPage(0)
    }

    // A focused control that is hidden or disabled gives the focus back to
    // the scene: Enter cannot reach a page that slid away.
    function test_hiddenOrDisabledControlLosesTheFocus_data() {
        return [
            { tag: "page switched", page: 2, name: "firstList", settings: false },
            { tag: "settings panel opened", page: 2, name: "firstList", settings: true },
            { tag: "bottom bar under the settings panel", page: 0, name: "btnAllSave", settings: true }
        ]
    }
    function test_hiddenOrDisabledControlLosesTheFocus(data) {
        showPage(data.page)
        var item = child(data.name)
        item.forceActiveFocus()
        verify(item.activeFocus)
        if (data.settings)
            setSettings(true)
        else
            showPage(0)
        verify(!item.activeFocus)
        keyClick(Qt.Key_Tab)
        var now = test.Window.activeFocusItem
        var usable = now !== null && now !== item && now.visible && now.enabled
        setSettings(false)
        showPage(0)
        verify(usable, now ? describe(now) : "no focus after Tab")
    }

    // The key picture: arrows select the neighbouring key, as a click does.
    function test_keyPictureArrows() {
        showPage(0)
        var board = child("keyboardModel")
        var page = child("_Page_Keydefine")
        var start = board.getKey[board.curKeyMatrix]
        verify(board.isKey(start))
        board.forceActiveFocus()
        keyClick(Qt.Key_Right)
        var right = board.getKey[board.curKeyMatrix]
        verify(right !== start)
        verify(right.x > start.x)
        compare(right.y + right.height / 2, start.y + start.height / 2)
        keyClick(Qt.Key_Left)
        compare(board.getKey[board.curKeyMatrix], start)
        keyClick(Qt.Key_Down)
        verify(board.getKey[board.curKeyMatrix].y > start.y)
        keyClick(Qt.Key_Up)
        compare(board.getKey[board.curKeyMatrix], start)
    }
}
