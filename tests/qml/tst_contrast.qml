import QtQuick
import QtTest
import modules.qml
import "SceneTexts.js" as SceneTexts

// Every text of the scene against what is really drawn behind it, in both
// skins: the scene is rendered once with its texts hidden, and each text's
// colour is measured (WCAG contrast ratio) against every backdrop pixel under
// its glyph box. Readable text needs 4.5:1, dimmed (disabled) text 3:1.
TestCase {
    id: test
    name: "TextContrast"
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
        tryCompare(child("upItem"), "y", 0, 3000)
        tryVerify(function () { return ui_View.enabled }, 3000)
    }

    // ---- colour arithmetic ----

    function channel(v) {
        return v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
    }
    function luminance(r, g, b) {
        return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)
    }
    function ratio(l1, l2) {
        return (Math.max(l1, l2) + 0.05) / (Math.min(l1, l2) + 0.05)
    }

    // ---- the texts of a part of the scene ----

    function effectiveOpacity(item) { return SceneTexts.effectiveOpacity(item) }
    function isDimmed(item) {
        for (var p = item; p; p = p.parent) {
            if (!p.enabled || p.opacity < 1)
                return true
        }
        return Qt.colorEqual(item.color, Look.textColorDisable)
    }

    // Worst ratio of each text against the backdrop under it.
    function measure(root) {
        var texts = SceneTexts.collect(root, test, [])
        var kept = []
        for (var i = 0; i < texts.length; ++i) {
            kept.push(texts[i].item.opacity)
            texts[i].item.opacity = 0
        }
        wait(50)
        var shot = grabImage(test)
        for (i = 0; i < texts.length; ++i)
            texts[i].item.opacity = kept[i]

        var results = []
        for (i = 0; i < texts.length; ++i) {
            var t = texts[i].item
            var b = texts[i].box
            var a = t.color.a * effectiveOpacity(t)
            var worst = 1e9
            var x0 = Math.max(0, Math.floor(b.x)), y0 = Math.max(0, Math.floor(b.y))
            var x1 = Math.min(shot.width - 1, Math.ceil(b.x + b.width) - 1)
            var y1 = Math.min(shot.height - 1, Math.ceil(b.y + b.height) - 1)
            for (var y = y0; y <= y1; y += 2) {
                for (var x = x0; x <= x1; x += 2) {
                    var px = shot.pixel(x, y)
                    var fr = a * t.color.r + (1 - a) * px.r
                    var fg = a * t.color.g + (1 - a) * px.g
                    var fb = a * t.color.b + (1 - a) * px.b
                    worst = Math.min(worst, ratio(luminance(fr, fg, fb), luminance(px.r, px.g, px.b)))
                }
            }
            results.push({ text: t.text, color: String(t.color), dimmed: isDimmed(t), ratio: worst })
        }
        return results
    }

    function check(root, what) {
        var results = measure(root)
        verify(results.length > 5, what + ": texts found " + results.length)
        var failures = []
        var lowest = ({})
        for (var i = 0; i < results.length; ++i) {
            var r = results[i]
            var key = r.color + (r.dimmed ? " dimmed" : "")
            if (lowest[key] === undefined || r.ratio < lowest[key])
                lowest[key] = r.ratio
            var need = r.dimmed ? 3.0 : 4.5
            if (r.ratio < need)
                failures.push('"' + r.text + '" ' + r.color + (r.dimmed ? " dimmed " : " ")
                              + r.ratio.toFixed(2) + " < " + need)
        }
        var summary = []
        for (var k in lowest)
            summary.push(k + " " + lowest[k].toFixed(2))
        console.log(what + ": lowest ratio per colour: " + summary.join(", "))
        compare(failures.join("; "), "", what)
    }

    // ---- cases ----

    function showSkin(skin) {
        child("_Page_Globalsetting").chooseSkin(skin - 1)
        compare(Look.skinNo, skin)
    }

    function openPage(i) {
        var container = child("pageContainer")
        tryVerify(function () { return !container.sliding }, 3000)
        child("_Menu_Func").currentIndex = i
        container.show(i)
        tryVerify(function () { return !container.sliding }, 3000)
        compare(child("main_T8").curID, i)
    }

    function test_pages_data() {
        var rows = []
        var pages = ["keys", "macro", "colour", "backlighting"]
        for (var skin = 1; skin <= 2; ++skin) {
            for (var p = 0; p < pages.length; ++p)
                rows.push({ tag: "skin" + skin + "-" + pages[p], skin: skin, page: p })
        }
        return rows
    }
    function test_pages(data) {
        showSkin(data.skin)
        child("upItem").isGlobalSettingSelect = false
        tryCompare(child("globalPanel"), "visible", false, 2000)
        openPage(data.page)
        check(scene, data.tag)
    }

    function test_settingsPanel_data() {
        return [{ tag: "skin1", skin: 1 }, { tag: "skin2", skin: 2 }]
    }
    function test_settingsPanel(data) {
        showSkin(data.skin)
        child("upItem").isGlobalSettingSelect = true
        var panel = child("globalPanel")
        tryCompare(panel, "contentX", 0, 2000)
        // The rest of the scene is dimmed behind the panel on purpose.
        check(panel, data.tag)
        child("upItem").isGlobalSettingSelect = false
        tryCompare(panel, "visible", false, 2000)
    }
}
