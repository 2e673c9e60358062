import QtQuick
import QtTest
import modules.qml
import "SceneTexts.js" as SceneTexts

// Sizes and fitting of every text of the scene: key legends never below 9 px,
// LARGER 1.2 times NORMAL or more for every text, and every label of every
// language pack inside its place or fitted there (smaller, down to its floor),
// never cut.
TestCase {
    id: test
    name: "Legibility"
    when: windowShown && loader.status === Loader.Ready
    width: 1000
    height: 600
    visible: true

    Loader {
        id: loader
        source: "qrc:/modules/qml/main.qml"
    }

    property var scene: loader.item
    readonly property int floorPixelSize: 9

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
    function findAll(item, test, out) {
        if (test(item))
            out.push(item)
        for (var i = 0; i < item.children.length; ++i)
            findAll(item.children[i], test, out)
        return out
    }

    property var settings: null

    function initTestCase() {
        scene.setProtectUI(1)
        scene.initUI()
        settings = child("_Page_Globalsetting")
        settings._AnimationSpeed = 10
        scene.setProtectUI(0)
        scene.run()
        tryCompare(child("main_T8"), "curID", 0, 3000)
        // The pages not shown at the start are built on first use; all of them here.
        child("main_T8").buildAllPages()
        tryCompare(child("upItem"), "y", 0, 3000)
        tryVerify(function () { return ui_View.enabled }, 3000)
    }
    function cleanup() {
        settings.setSizeIndex(0)
        showPanel(false)
    }

    function openPage(i) {
        var container = child("pageContainer")
        tryVerify(function () { return !container.sliding }, 3000)
        child("_Menu_Func").currentIndex = i
        container.show(i)
        tryVerify(function () { return !container.sliding }, 3000)
        compare(child("main_T8").curID, i)
    }
    function showPanel(on) {
        child("upItem").isGlobalSettingSelect = on
        var panel = child("globalPanel")
        if (on)
            tryCompare(panel, "contentX", 0, 2000)
        else
            tryCompare(panel, "visible", false, 2000)
    }
    // The part of the scene a view shows: a page (with the bars) or the panel.
    function showView(view) {
        if (view === "settings") {
            showPanel(true)
            return child("globalPanel")
        }
        showPanel(false)
        var keyPage = child("_Page_Keydefine")
        // The key page with a macro chosen shows its play modes.
        if (view === "keys" || view === "keys-macro")
            keyPage.setMenu(view === "keys-macro" ? 2 : -1)
        openPage(["keys", "macro", "colour", "backlighting"].indexOf(view === "keys-macro" ? "keys" : view))
        if (view === "keys-macro")
            verify(findByName(keyPage, "playOnce").visible, "play modes shown")
        return scene
    }
    readonly property var views: ["keys", "keys-macro", "macro", "colour", "backlighting", "settings"]

    function label(t) {
        return '"' + t.text + '"'
    }
    function isFitText(t) {
        return t.hintShown !== undefined
    }

    // ---- key legends ----

    function test_keyLegends_data() {
        return [{ tag: "normal", size: 0 }, { tag: "larger", size: 1 }]
    }
    function test_keyLegends(data) {
        settings.setSizeIndex(data.size)
        openPage(0)
        var labels = findAll(child("_Page_Keydefine"), function (i) { return i.objectName === "label" && i.visible }, [])
        verify(labels.length > 80, "key legends: " + labels.length)
        var bad = []
        for (var i = 0; i < labels.length; ++i) {
            var t = labels[i]
            if (t.fontInfo.pixelSize < floorPixelSize || t.contentWidth > t.width + 0.5)
                bad.push(label(t) + " " + t.fontInfo.pixelSize + " px, " + t.contentWidth.toFixed(1) + " in " + t.width)
        }
        compare(bad.join("; "), "", "key page")

        openPage(2)
        var legends = child("legends")
        var caps = findAll(child("_Page_Color"), function (i) { return i.swId !== undefined && i.keyType > 0 }, [])
        verify(legends.keyCount() > 80 && caps.length > 80, "colour legends: " + legends.keyCount())
        bad = []
        for (i = 0; i < caps.length; ++i) {
            var k = caps[i].swId
            if (legends.legendPixelSize(k) < floorPixelSize || legends.legendWidth(k) > caps[i].width)
                bad.push(caps[i].name + " " + legends.legendPixelSize(k) + " px, "
                         + legends.legendWidth(k).toFixed(1) + " in " + caps[i].width)
        }
        compare(bad.join("; "), "", "colour page")
        if (data.size === 1)
            verify(legends.pixelSize >= 1.2 * 10, "colour legends at LARGER: " + legends.pixelSize)
    }

    // ---- LARGER ----

    function test_largerScalesEveryText_data() {
        var rows = []
        for (var v = 0; v < views.length; ++v)
            rows.push({ tag: views[v], view: views[v] })
        return rows
    }
    function test_largerScalesEveryText(data) {
        settings.setSizeIndex(0)
        var root = showView(data.view)
        var texts = SceneTexts.collect(root, test, [])
        verify(texts.length > 5, "texts: " + texts.length)
        var normal = []
        for (var i = 0; i < texts.length; ++i)
            normal.push(texts[i].item.font.pixelSize)
        settings.setSizeIndex(1)
        var bad = []
        for (i = 0; i < texts.length; ++i) {
            var t = texts[i].item
            if (t.font.pixelSize < 1.2 * normal[i])
                bad.push(label(t) + " " + normal[i] + " -> " + t.font.pixelSize)
        }
        compare(bad.join("; "), "", "LARGER")
        // The layout holds: every label at LARGER still fits its place.
        compare(misfits(root).join("; "), "", "layout at LARGER")
    }

    // ---- every label of every language pack ----

    // Texts that leave their place: a given width they overflow, a cut
    // without the hint, a fitted size below the floor, or glyphs over another
    // text's glyphs. With noCuts a label cut at all is one: the hint is for
    // names users give, never for the program's own words.
    function misfits(root, noCuts) {
        // Positioners lay out on the next frame.
        wait(30)
        var texts = SceneTexts.collect(root, test, [])
        var bad = []
        for (var i = 0; i < texts.length; ++i) {
            var t = texts[i].item
            if (t.contentWidth > t.width + 0.5)
                bad.push(label(t) + " " + t.contentWidth.toFixed(1) + " wide in " + t.width.toFixed(1))
            else if (t.truncated && (noCuts || !isFitText(t)))
                bad.push(label(t) + (noCuts ? " cut" : " cut with no hint"))
            else if (isFitText(t) && t.fontInfo.pixelSize < Math.min(t.floorPixelSize, t.font.pixelSize))
                bad.push(label(t) + " fitted to " + t.fontInfo.pixelSize + " px")
        }
        for (i = 0; i < texts.length; ++i) {
            for (var j = i + 1; j < texts.length; ++j) {
                var a = texts[i].box, b = texts[j].box
                var ox = Math.min(a.x + a.width, b.x + b.width) - Math.max(a.x, b.x)
                var oy = Math.min(a.y + a.height, b.y + b.height) - Math.max(a.y, b.y)
                // A pixel of touching line boxes is no overlap.
                if (ox > 1 && oy > 2)
                    bad.push(label(texts[i].item) + " over " + label(texts[j].item))
            }
        }
        return bad
    }

    // The label's glyphs within a frame drawn around it.
    function within(t, frame, rightInset) {
        var box = SceneTexts.glyphBox(t, test)
        var r = frame.mapToItem(test, 0, 0, frame.width, frame.height)
        return box.x >= r.x && box.x + box.width <= r.x + r.width - rightInset
    }
    function placeMisfits() {
        var bad = []
        // The size choices stay inside the TEXT frame.
        var frame = findByName(settings, "textFrameTitle").parent
        var sizes = [findByName(settings, "sizeNormal"), findByName(settings, "sizeLarger")]
        for (var i = 0; i < sizes.length; ++i) {
            var labels = findAll(sizes[i], function (x) { return SceneTexts.isText(x) && x.visible && x.text === sizes[i].chkStr }, [])
            if (labels.length !== 1 || !within(labels[0], frame, 1))
                bad.push(sizes[i].chkStr + " leaves the TEXT frame")
        }
        // The bottom bar's labels keep clear of the chevron of the hovered
        // picture, 14 pixels from its right edge.
        var names = ["btnAllReset", "btnAllSave"]
        for (i = 0; i < names.length; ++i) {
            var button = child(names[i])
            var texts = findAll(button, function (x) { return SceneTexts.isText(x) && x.visible }, [])
            if (texts.length !== 1 || !within(texts[0], button, 14))
                bad.push(names[i] + " runs into its chevron")
        }
        return bad
    }

    function test_languagePacks_data() {
        var rows = []
        var languages = ui_View.chkLanguages()
        var n = 0
        for (var name in languages)
            rows.push({ tag: languages[name], index: n++ })
        return rows
    }
    function test_languagePacks(data) {
        verify(Object.keys(ui_View.chkLanguages()).length === 9, "nine packs")
        settings.setLanguage(data.index)
        compare(settings.currentSettings().language, data.index)
        var bad = []
        for (var size = 0; size < 2; ++size) {
            settings.setSizeIndex(size)
            for (var v = 0; v < views.length; ++v) {
                var found = misfits(showView(views[v]), true)
                if (views[v] === "settings")
                    found = found.concat(placeMisfits())
                for (var i = 0; i < found.length; ++i)
                    bad.push((size ? "LARGER " : "NORMAL ") + views[v] + ": " + found[i])
            }
            // The colour page's effect names, in their list.
            openPage(2)
            var page = child("_Page_Color")
            page.firstLevel = 1
            var list = findByName(page, "effectList")
            verify(list, "effect list")
            list.showList()
            tryCompare(list, "openness", 1, 2000)
            var entries = findAll(list, function (x) { return /^entryText/.test(x.objectName) }, [])
            verify(entries.length >= 12, "effect names: " + entries.length)
            for (i = 0; i < entries.length; ++i) {
                var t = entries[i]
                if (t.truncated)
                    bad.push("effect " + label(t) + " cut")
                else if (t.fontInfo.pixelSize < floorPixelSize)
                    bad.push("effect " + label(t) + " at " + t.fontInfo.pixelSize + " px")
            }
            list.closeList()
        }
        settings.setLanguage(Object.values(ui_View.chkLanguages()).indexOf("031000"))
        compare(bad.join("\n"), "", data.tag)
    }
}
