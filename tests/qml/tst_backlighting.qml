import QtQuick
import QtTest
import modules.qml

// The backlighting page alone against the real bridge on the simulated
// keyboard: unpacking bl0 and bl1, packing them on Apply while the colour
// page's bytes stay, and the reset from the default record.
SceneTestCase {
    name: "BackLightingPage"

    Page_BackLighting { id: page }

    function sameList(a, b) { return JSON.stringify(a) === JSON.stringify(b) }

    function storeRecord(record) {
        ui_View.ui_08H_SetLEDType(record[0], record[1], record[2], record[3], record[4], record[5], record[6])
        waitForLedType(record)
    }

    function waitForLedType(record) {
        tryVerify(function () { return sameList(simKeyboard.ledType(0), record) }, 3000,
                  "lighting record " + JSON.stringify(record) + " on the keyboard, has "
                  + JSON.stringify(simKeyboard.ledType(0)))
    }

    function test_loadsBl0AndBl1_data() {
        // bl0: effect bits 0-4, brightness 5-7; bl1: speed 0-2, colour 3-5, direction 6.
        return [
            { tag: "speed bits 1: index 4", bl0: 0x42, bl1: 0x01, effect: 2, light: 2, speed: 4, k: 0, wheel: 1 },
            { tag: "speed bits 2: index 4", bl0: 0x00, bl1: 0x02, effect: 0, light: 0, speed: 4, k: 0, wheel: 1 },
            { tag: "speed bits 3: index 4", bl0: 0xE1, bl1: 0x4B, effect: 1, light: 7, speed: 4, k: 1, wheel: 2 },
            { tag: "speed bits 4: index 4", bl0: 0x23, bl1: 0x3C, effect: 3, light: 1, speed: 4, k: 7, wheel: 1 },
            { tag: "speed bits 7: index 1", bl0: 0x00, bl1: 0x57, effect: 0, light: 0, speed: 1, k: 2, wheel: 2 },
            { tag: "speed bits 6: index 2", bl0: 0x00, bl1: 0x06, effect: 0, light: 0, speed: 2, k: 0, wheel: 1 }
        ]
    }
    function test_loadsBl0AndBl1(data) {
        storeRecord([0x05, 30, 2, 1, 3, data.bl0, data.bl1])
        page.initUI()
        compare(page.effect, data.effect)
        compare(page.brightSlider.currentIndex, data.light)
        compare(page.speedSlider.currentIndex, data.speed)
        compare(page.colorChoice, data.k)
        compare(page.wheel.currentIndex, data.wheel)
    }

    function test_speedBits1To3ApplyAs4() {
        for (var bits = 1; bits <= 3; ++bits) {
            storeRecord([0x01, 45, 3, 0, 2, 0x01, 0x48 + bits])
            page.initUI()
            page.pageApply()
            waitForLedType([0x01, 45, 3, 0, 2, 0x01, 0x48 + 4])
        }
    }

    function test_applyPacksAndKeepsTheColourPage() {
        storeRecord([0x35, 45, 2, 1, 3, 0x00, 0x00])
        page.initUI()
        page.effect = 2
        page.brightSlider.setCurIndex(3)
        page.speedSlider.setCurIndex(2)
        page.colorChoice = 5
        page.wheel.setCurIndex(2)
        page.pageApply()
        // bl0 = 2 + 3 x 32; bl1 = (8 - 2) + 5 x 8 + 1 x 64.
        waitForLedType([0x35, 45, 2, 1, 3, 98, 110])
        // The same record again: the keyboard already holds it, so wait
        // for the write itself, which leaves on the link's own thread.
        simKeyboard.clearTraffic()
        page.pageApply()
        tryVerify(function () { return simKeyboard.commands().length > 0 }, 3000)
        compare(simKeyboard.commands(), [0x08])
        waitForLedType([0x35, 45, 2, 1, 3, 98, 110])
    }

    function test_enablingFollowsTheEffect_data() {
        return [
            { tag: "twinkling", effect: 0, colours: true, direction: false },
            { tag: "gliding", effect: 1, colours: true, direction: false },
            { tag: "finger moving", effect: 2, colours: true, direction: true },
            { tag: "vertical flipping", effect: 3, colours: false, direction: false }
        ]
    }
    function test_enablingFollowsTheEffect(data) {
        page.effect = data.effect
        compare(page.colorUsable, data.colours)
        compare(page.wheel.enabled, data.direction)
        compare(page.wheel.opacity, data.direction ? 1.0 : Look.disabledOpacity)
    }

    function test_resetTakesTheDefaultRecordAndSendsNothing() {
        storeRecord([0x02, 15, 1, 0, 1, 0x43, 0x01])
        page.initUI()
        simKeyboard.clearTraffic()
        page.pageReset()
        var record = ui_View.loadDefaultProfile("color/ledType")
        var bl0 = Number(record[5]), bl1 = Number(record[6])
        compare(page.effect, bl0 & 0x1F)
        compare(page.brightSlider.currentIndex, (bl0 >> 5) & 7)
        compare(page.speedSlider.currentIndex, (8 - (bl1 & 7)) % 8)
        compare(page.colorChoice, (bl1 >> 3) & 7)
        compare(page.wheel.currentIndex, ((bl1 >> 6) & 1) + 1)
        wait(100)
        compare(simKeyboard.commands(), [])
    }

    function test_syncColorAndTranslation() {
        ui_View.ui_30H_SetColor([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21])
        page.syncColor()
        compare(page.colors.slice(18, 21), [19, 20, 21])
        compare(page.effectLabels, ["0", "1", "2", "3"])
        page.translateStrings()
        compare(page.effectLabels, ["TWINKLING", "GLIDING", "FINGER MOVING", "VERTICAL FLIPPING"])
    }
}
