import QtQuick
import QtTest
import modules.qml

// The settings page alone, with spies on what it asks of the scene and a
// check that the shared look follows it; ui_View is the program's own, over
// a temporary run-time tree.
SceneTestCase {
    id: tc
    name: "GlobalSetting"

    property var translateCalls: []

    Page_Globalsetting {
        id: page
        x: 5
        y: 27
        // The controls are looked at before any window shows them.
        panelWanted: true
        // As the real root: the page copies its list texts first. Records the
        // code and the font family of the table in force when it runs.
        onLanguageChosen: function (code) {
            tc.translateCalls.push({ code: code, family: Texts.strings[0] })
            page.translateStrings()
        }
    }
    SignalSpy { id: skinSpy; target: page; signalName: "skinChosen" }
    SignalSpy { id: closeSpy; target: page; signalName: "closeRequested" }

    Component {
        id: pageComponent
        Page_Globalsetting { }
    }

    readonly property var defaultSwatches: [[0, 255, 255], [255, 200, 150], [255, 180, 0],
        [200, 200, 100], [200, 170, 255], [255, 180, 180], [160, 190, 160]]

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
    function child(name, root) {
        var item = findByName(root || page, name)
        verify(item, name)
        return item
    }

    function rgba(c) {
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255), Math.round(c.a * 255)]
    }
    function swatch(p, i) {
        var s = p.swatches.get(i)
        return [s.clrR, s.clrG, s.clrB]
    }
    function fields(p) {
        return [p.field(0).text, p.field(1).text, p.field(2).text]
    }
    function languageIndex(code) {
        var map = ui_View.chkLanguages()
        var i = 0
        for (var name in map) {
            if (map[name] === code)
                return i
            ++i
        }
        return -1
    }
    function codeAt(index) {
        var map = ui_View.chkLanguages()
        var i = 0
        for (var name in map) {
            if (i === index)
                return map[name]
            ++i
        }
        return ""
    }

    // A complete stored configuration; overrides maps element index to value.
    function config(overrides) {
        var list = [1, 1, 0, 0, languageIndex("031000"), false, "", 0]
        for (var i = 0; i < 7; ++i)
            list.push(defaultSwatches[i][0], defaultSwatches[i][1], defaultSwatches[i][2])
        list.push(0, 7, "https://www.korvan.example/")
        for (var key in overrides)
            list[Number(key)] = overrides[key]
        return list
    }
    function load(overrides) {
        ui_View.saveApConfig(config(overrides))
        page.initUI()
    }

    // The page owns the look here; only the language's flag is reset.
    function init() {
        Texts.isTw = false
        load({})
        skinSpy.clear()
        closeSpy.clear()
        translateCalls = []
        page.forceActiveFocus()
    }

    // ---- text colour ----

    function test_spectrum_data() {
        return [
            { tag: "p 0, start black", p: 0, rgb: [0, 0, 0] },
            { tag: "p 12, level 1", p: 12, rgb: [255, 3, 0] },
            { tag: "p 50, level 4", p: 50, rgb: [0, 201, 255] },
            { tag: "p 80, level 6", p: 80, rgb: [255, 188, 255] },
            { tag: "p 88, level 7", p: 88, rgb: [150, 150, 150] },
            { tag: "p 95, level 8 black", p: 95, rgb: [0, 0, 0] }
        ]
    }
    function test_spectrum(data) {
        compare(page.spectrumColor(data.p), data.rgb)
        // A press on the strip is set-colour from the spectrum: fields, the
        // current swatch and the text colour follow.
        page.selectSwatch(3)
        mousePress(child("spectrum"), data.p, 6)
        mouseRelease(child("spectrum"), data.p, 6)
        compare([page._R, page._G, page._B], data.rgb)
        compare(fields(page), data.rgb.map(String))
        compare(swatch(page, 3), data.rgb)
        compare(rgba(page._Color), data.rgb.concat([255]))
        for (var i = 0; i < 7; ++i) {
            if (i !== 3)
                compare(swatch(page, i), defaultSwatches[i], "swatch " + i)
        }
    }

    function test_setColorSources_data() {
        return [
            { tag: "1 spectrum", source: 1, fields: true, swatch: true, color: true },
            { tag: "2 fields", source: 2, fields: false, swatch: true, color: true },
            { tag: "3 swatch or load", source: 3, fields: true, swatch: false, color: true },
            { tag: "0 other", source: 0, fields: true, swatch: true, color: false },
            { tag: "4 other", source: 4, fields: true, swatch: true, color: false }
        ]
    }
    function test_setColorSources(data) {
        page.selectSwatch(2)
        page.setBrightness(5)
        page.field(0).text = "1"
        page.field(1).text = "2"
        page.field(2).text = "3"
        var before = rgba(page._Color)

        page.setColor(data.source, 10, 20, 30)

        compare([page._R, page._G, page._B], [10, 20, 30])
        compare(fields(page), data.fields ? ["10", "20", "30"] : ["1", "2", "3"])
        compare(swatch(page, 2), data.swatch ? [10, 20, 30] : defaultSwatches[2])
        compare(rgba(page._Color), data.color ? [10, 20, 30, 195] : before)
        compare(page.colorIndex, 2)
    }

    function test_swatchClickMakesItCurrent() {
        page.setBrightness(7)
        mouseClick(child("swatch4"), 7, 14)
        compare(page.colorIndex, 4)
        compare(fields(page), ["200", "170", "255"])
        compare(rgba(page._Color), [200, 170, 255, 255])
        verify(child("swatchBar", child("swatch4")).visible)
        verify(!child("swatchBar", child("swatch0")).visible)
        compare(swatch(page, 4), defaultSwatches[4])
    }

    function test_fieldCommitsOnFocusLoss_data() {
        return [
            { tag: "Enter", typed: "12", how: "enter", r: 12 },
            { tag: "click elsewhere", typed: "99", how: "page", r: 99 },
            { tag: "above 255 is held at 255", typed: "300", how: "page", r: 255 },
            { tag: "a fourth digit is refused", typed: "1234", how: "enter", r: 123 },
            { tag: "emptied keeps the colour", typed: "", how: "page", r: 0 }
        ]
    }
    function test_fieldCommitsOnFocusLoss(data) {
        page.selectSwatch(0)             // (0, 255, 255)
        var input = page.field(0)
        input.forceActiveFocus()
        input.selectAll()
        keyClick(Qt.Key_Delete)
        for (var i = 0; i < data.typed.length; ++i)
            keyClick(data.typed[i])
        compare(swatch(page, 0), [0, 255, 255], "nothing stored while typing")
        if (data.how === "enter")
            keyClick(Qt.Key_Return)
        else
            mouseClick(page, 100, 400)
        verify(!input.activeFocus)
        compare(swatch(page, 0), [data.r, 255, 255])
        compare(page._R, data.r)
        compare(input.text, String(data.r))
        compare(rgba(page._Color), [data.r, 255, 255, 255])
    }

    function test_brightness_data() {
        return [
            { tag: "index 0 still visible", x: 0, index: 0, alpha: 45 },
            { tag: "index 3", x: 60, index: 3, alpha: 135 },
            { tag: "index 7", x: 140, index: 7, alpha: 255 }
        ]
    }
    function test_brightness(data) {
        page.selectSwatch(1)
        mouseClick(child("brightnessSlider"), data.x, 10)
        compare(page.brightnessIndex, data.index)
        compare(rgba(page._Color), [255, 200, 150, data.alpha])
    }

    // ---- choices ----

    function test_sizeItemsActAsAPair() {
        mouseClick(child("sizeLarger"))
        compare(page._Size, 14)
        mouseClick(child("sizeLarger"))
        compare(page._Size, 14, "a second click keeps it")
        verify(child("sizeLarger").isSelect)
        verify(!child("sizeNormal").isSelect)
        mouseClick(child("sizeNormal"))
        compare(page._Size, 11)
        verify(child("sizeNormal").isSelect)
        verify(!child("sizeLarger").isSelect)
    }

    function test_soundChoice() {
        ui_View.clearAllMedia()
        child("soundList").listElementClicked(0)
        compare(ui_View.playedSounds(), [0])
        child("soundList").listElementClicked(1)
        ui_View.playMedia_Index(4)
        compare(ui_View.playedSounds(), [], "cleared and switched off")
        child("soundList").listElementClicked(0)
        compare(ui_View.playedSounds(), [0])
    }

    function test_animationAndSkinChoices() {
        child("animationList").listElementClicked(1)
        compare(page._AnimationSpeed, 10)
        child("animationList").listElementClicked(0)
        compare(page._AnimationSpeed, 800)
        child("skinList").listElementClicked(1)
        compare(page.skin_No, 2)
        compare(skinSpy.count, 1)
    }

    // In skin 2 the stock colour is drawn amber: its swatch and its fields
    // say the same, and focus passing over the fields keeps the stock colour.
    function test_skin2FieldsShowTheDrawnColour() {
        child("skinList").listElementClicked(1)
        page.selectSwatch(0)
        compare(swatch(page, 0), [0, 255, 255])
        compare(fields(page), ["255", "184", "77"])
        page.field(1).forceActiveFocus()
        page.commitFields()
        compare([page._R, page._G, page._B], [0, 255, 255])
        compare(swatch(page, 0), [0, 255, 255])
        page.field(2).text = "80"
        page.commitFields()
        compare(swatch(page, 0), [255, 184, 80])
        child("skinList").listElementClicked(0)
        page.selectSwatch(1)
        compare(fields(page), ["255", "200", "150"])
    }

    function test_lookFollowsThePage() {
        page.setSizeIndex(1)
        compare(Look.textSize, 14)
        page.setBrightness(0)
        compare(Look.textBrightness, 45)
        compare(Look.textColor, page._Color)
        compare(rgba(Look.textColor)[3], 45)
        child("skinList").listElementClicked(1)
        compare(Look.skinNo, 2)
        compare(Look.skinPath, "file:modules/img/skin2/")
        child("animationList").listElementClicked(1)
        compare(Look.animationSpeed, 10)
        page.toggleBackground()
        compare(Look.isCustomBackground, page.isCustomBackground)
        compare(Look.backgroundUrl, page.isCustomBackground ? page._BackgroundUrl : "")
    }

    function test_backgroundBoxSwitchesOff() {
        load({ 5: true, 6: "file:/pictures/wall.png" })
        var box = child("backgroundBox")
        verify(page.isCustomBackground)
        compare(page._BackgroundUrl, "file:/pictures/wall.png")
        compare(box.text, "【 ON 】")
        mouseClick(box)
        verify(!page.isCustomBackground)
        compare(page._BackgroundUrl, "")
        compare(box.text, "【 OFF 】")
    }

    // A switched-on box without a picture would show an empty background.
    function test_storedBackgroundWithoutPictureStaysOff() {
        load({ 5: true, 6: "" })
        verify(!page.isCustomBackground)
        compare(child("backgroundBox").text, "【 OFF 】")
    }

    // "Start with the desktop" acts at once, on the desktop's autostart entry.
    function test_startWithTheDesktop() {
        var box = child("autostartBox")
        ui_View.autostart.enabled = false
        box.isSelect = ui_View.autostart.enabled
        mouseClick(box, 5, box.height / 2)
        verify(box.isSelect)
        verify(ui_View.autostart.enabled)
        mouseClick(box, 5, box.height / 2)
        verify(!box.isSelect)
        verify(!ui_View.autostart.enabled)
    }

    // The panel draws what the page holds: the swatch a pick changed, the
    // stock colour in the skin's own, and on the ✓ the edits not applied.
    function test_panelDrawsThePageValues() {
        var row = child("swatchRow")
        page.selectSwatch(5)
        mousePress(child("spectrum"), 12, 6)       // (255, 3, 0)
        mouseRelease(child("spectrum"), 12, 6)
        compare(row.colors.slice(15, 18), [255, 3, 0])
        compare(row.current, 5)
        compare(row.colors.slice(0, 3), [0, 255, 255])
        child("skinList").listElementClicked(1)
        compare(row.colors.slice(0, 3), [255, 184, 77])
        page.pending.refresh()
        verify(page.pending.count > 0)
        compare(child("applyBadge").count, page.pending.count)
        verify(child("applyBadge").visible)
    }

    function test_skinChoiceFollowsTheView() {
        compare(page.isSkinShow, ui_View.getIsSkinShow())
        var list = child("skinList")
        page.isSkinShow = true
        verify(list.visible && child("skinLabel").visible)
        var shownY = list.y
        page.isSkinShow = false
        verify(!list.visible && !child("skinLabel").visible)
        compare(list.y, shownY - 11)
        compare(child("soundList").y, 80, "the rows below stay")
    }

    // ---- language ----

    function test_setLanguage_data() {
        return [
            { tag: "025208 traditional Chinese", code: "025208", tw: true },
            { tag: "025044 simplified Chinese", code: "025044", tw: false },
            { tag: "042000 German", code: "042000", tw: false }
        ]
    }
    function test_setLanguage(data) {
        Texts.isTw = !data.tw
        var index = languageIndex(data.code)
        verify(index >= 0, data.code)
        var expected = ui_View.getGlobalStrings(data.code)

        page.setLanguage(index)

        compare(Texts.isTw, data.tw)
        compare(page._StringList.length, expected.length)
        compare(page._StringList[26], expected[26])
        compare(page._FontFamily, expected[0])
        compare(Texts.strings[33], expected[33])
        // The root translates once, with the code, after the table changed.
        compare(translateCalls.length, 1)
        compare(translateCalls[0].code, data.code)
        compare(translateCalls[0].family, expected[0])
        compare(child("skinList").mdItems.get(1).textX, expected[40])
        compare(child("soundList").mdItems.get(0).textX, expected[31])
        compare(child("animationList").mdItems.get(1).textX, expected[32])
        compare(child("skinLabel").text, expected[26])
        compare(child("languageList").getCurIndex(), index)
    }

    function test_languagePositionOutsideTheListKeepsTheTable() {
        var before = page._StringList
        page.setLanguage(99)
        page.setLanguage(-1)
        compare(page._StringList, before)
        compare(translateCalls.length, 0)
    }

    // ---- load, apply, reset ----

    function test_initUI_data() {
        return [
            { tag: "sound and animations on", sound: 0, anim: 0, audible: true, speed: 800 },
            { tag: "sound and animations off", sound: 1, anim: 1, audible: false, speed: 10 }
        ]
    }
    function test_initUI(data) {
        var tw = languageIndex("025208")
        var swatches = [[1, 2, 3], [4, 5, 6], [7, 8, 9], [10, 11, 12], [13, 14, 15], [16, 17, 18], [19, 20, 21]]
        var overrides = { 1: 2, 2: data.sound, 3: data.anim, 4: tw, 5: true, 6: "file:/p/bg.png", 7: 1,
                          29: 5, 30: 3, 31: "https://example.org/k" }
        for (var i = 0; i < 7; ++i) {
            for (var c = 0; c < 3; ++c)
                overrides[8 + 3 * i + c] = swatches[i][c]
        }
        ui_View.saveApConfig(config(overrides))
        ui_View.clearAllMedia()
        ui_View.setEnableAudio(!data.audible)

        page.initUI()

        compare(page.skin_No, 2)
        compare(child("skinList").getCurIndex(), 1)
        compare(skinSpy.count, 1)
        compare(child("soundList").getCurIndex(), data.sound)
        ui_View.playMedia_Index(3)
        compare(ui_View.playedSounds(), data.audible ? [3] : [])
        compare(page._AnimationSpeed, data.speed)
        compare(child("animationList").getCurIndex(), data.anim)
        compare(child("languageList").mdItems.count, Object.keys(ui_View.chkLanguages()).length)
        compare(child("languageList").getCurIndex(), tw)
        verify(Texts.isTw)
        var tables = ui_View.getGlobalStrings("025208")
        compare(page._StringList.length, tables.length)
        compare(page._StringList[0], tables[0])
        compare(page._StringList[114], tables[114])
        verify(page.isCustomBackground)
        compare(page._BackgroundUrl, "file:/p/bg.png")
        compare(page._Size, 14)
        verify(child("sizeLarger").isSelect)
        for (i = 0; i < 7; ++i)
            compare(swatch(page, i), swatches[i], "swatch " + i)
        compare(page.colorIndex, 5)
        compare(fields(page), ["16", "17", "18"])
        compare(rgba(page._Color), [16, 17, 18, 135])
        compare(child("brightnessSlider").currentIndex, 3)
        compare(page._Url, "https://example.org/k")
        ui_View.clearAllMedia()
    }

    // A panel made after the values were read (as at the start, where it is
    // made when first opened) shows those values, and they are kept as read.
    function test_panelMadeLaterShowsTheLoadedValues() {
        var tw = languageIndex("025208")
        var overrides = { 1: 2, 2: 1, 3: 1, 4: tw, 7: 1, 29: 2, 30: 3 }
        ui_View.saveApConfig(config(overrides))
        later = pageComponent.createObject(tc, { visible: false })
        later.initUI()
        verify(!findByName(later, "skinList"), "no controls before the panel shows")
        verify(later.field(0) === null)
        compare(later.currentSettings().sound, 1)
        compare(later.currentSettings().language, tw)
        later.pending.refresh()
        compare(later.pending.count, 0, "reading alone is no edit")

        later.visible = true
        compare(child("skinList", later).getCurIndex(), 1)
        compare(child("soundList", later).getCurIndex(), 1)
        compare(child("animationList", later).getCurIndex(), 1)
        compare(child("languageList", later).getCurIndex(), tw)
        compare(child("languageList", later).mdItems.count, Object.keys(ui_View.chkLanguages()).length)
        verify(child("sizeLarger", later).isSelect)
        verify(!child("sizeNormal", later).isSelect)
        compare(child("brightnessSlider", later).currentIndex, 3)
        compare(fields(later), ["255", "180", "0"])
    }
    // A second page, gone from under the pointer after its case: the next
    // cases click the first.
    property var later: null
    function cleanup() {
        if (!later)
            return
        later.visible = false
        later.destroy()
        later = null
    }

    function test_applyStoresTheListAndClosesThePanel() {
        var tw = languageIndex("025208")
        child("skinList").setCurIndex(1)
        child("skinList").listElementClicked(1)
        child("soundList").setCurIndex(1)
        child("soundList").listElementClicked(1)
        child("animationList").setCurIndex(1)
        child("animationList").listElementClicked(1)
        child("languageList").setCurIndex(tw)
        child("languageList").listElementClicked(tw)
        page._BackgroundUrl = "file:/p/wall.png"
        page.isCustomBackground = true
        mouseClick(child("sizeLarger"))
        mouseClick(child("swatch6"), 7, 14)
        mousePress(child("spectrum"), 12, 6)       // swatch 6 becomes (255, 3, 0)
        mouseRelease(child("spectrum"), 12, 6)
        mouseClick(child("brightnessSlider"), 40, 10)
        // A field still being edited is committed by the click on Apply.
        page.field(2).forceActiveFocus()
        page.field(2).selectAll()
        keyClick("7")

        mouseClick(child("btnApply"))

        var expected = [1, 2, 1, 1, tw, true, "file:/p/wall.png", 1]
        for (var i = 0; i < 6; ++i)
            expected = expected.concat(defaultSwatches[i])
        expected = expected.concat([255, 3, 7, 6, 2, "https://www.korvan.example/"])
        var stored = ui_View.loadApConfig()
        compare(stored.length, 32)
        for (i = 0; i < 32; ++i)
            compare(String(stored[i]), String(expected[i]), "element " + i)
        compare(closeSpy.count, 1)
        ui_View.clearAllMedia()
    }

    function test_resetReloadsDefaultsThenPlaysOnce() {
        load({ 1: 2, 2: 0, 3: 1, 7: 1, 30: 0 })
        ui_View.setEnableAudio(true)
        ui_View.clearAllMedia()

        mouseClick(child("btnReset"))

        var stored = ui_View.loadApConfig()
        compare(stored.length, 32)
        compare(String(stored[1]), "1")
        compare(page.skin_No, 1)
        compare(page._AnimationSpeed, 800)
        compare(page._Size, 11)
        compare(page.brightnessIndex, Number(stored[30]))
        compare(page._Url, String(stored[31]))
        // Sound went off first, so only a play after the reload (which turned
        // it on again) can have sounded; and it sounded once.
        compare(ui_View.playedSounds(), [0])
        ui_View.clearAllMedia()
    }

    // ---- no configuration ----

    function test_emptyConfigurationKeepsEveryDefault() {
        ui_View.saveApConfig([])
        compare(ui_View.loadApConfig().length, 0)
        var fresh = pageComponent.createObject(tc, { panelWanted: true })
        var skinsChosen = 0
        var languagesChosen = 0
        fresh.skinChosen.connect(function () { ++skinsChosen })
        fresh.languageChosen.connect(function () { ++languagesChosen })
        fresh.initUI()

        compare(fresh._Size, 11)
        compare(rgba(fresh._Color), [0, 255, 255, 255])
        compare(rgba(fresh._ColorEnable), [191, 202, 215, 255], "skin 1's idle colour")
        compare(fresh._AnimationSpeed, 800)
        compare(fresh.skin_No, 1)
        verify(!fresh.isCustomBackground)
        compare(fresh._FontFamily, "Arial")
        compare(fresh._StringList.length, 124)
        compare(fresh._StringList[0], "Arial")
        compare(fresh._StringList[26], "SKIN")
        compare(fresh._StringList[114], "ALL SAVE")
        compare(fresh._StringList[115], "Start with the desktop")
        compare(fresh._Url, "")
        compare(fresh.colorIndex, 0)
        compare(fresh.brightnessIndex, 7)
        for (var i = 0; i < 7; ++i)
            compare(swatch(fresh, i), defaultSwatches[i])
        compare(child("languageList", fresh).mdItems.count, 0)
        compare(child("languageLabel", fresh).text, "LANGUAGE")
        compare(child("backgroundBox", fresh).text, "【 OFF 】")
        compare(fresh.isSkinShow, ui_View.getIsSkinShow())
        compare(skinsChosen, 0)
        compare(languagesChosen, 0)
        fresh.destroy()
    }
}
