pragma ComponentBehavior: Bound
import QtQuick
import ".."
import Korvan.Formats
import "../common"

// Backlighting page (page 3): the second lighting group of the lighting
// record (its bytes bl0 and bl1); the key lights' part is the colour page's.
Item {
    id: _Page_BackLighting
    width: 759
    height: 442

    property int effect: 0               // 0 to 3
    property int colorChoice: 7          // 0 to 6 a table colour, 7 LOOP
    property var colors: [255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 255, 255, 255]

    readonly property bool colorUsable: effect >= 0 && effect <= 2
    readonly property bool directionUsable: effect === 2
    readonly property alias speedSlider: speedSlider
    readonly property alias brightSlider: brightSlider
    readonly property alias wheel: wheel
    readonly property alias pending: pendingTracker

    // Settings of the backlighting not applied yet.
    function pendingSnapshot() {
        return [_Page_BackLighting.effect, brightSlider.currentIndex, speedSlider.currentIndex,
                _Page_BackLighting.colorChoice, wheel.currentIndex]
    }
    PendingTracker {
        id: pendingTracker
        page: _Page_BackLighting
    }

    // ---- texts ----

    // The effect entries read "0" to "3" until the first translation.
    property var effectLabels: ["0", "1", "2", "3"]

    function translateStrings() {
        effectLabels = [Texts.text(88), Texts.text(89), Texts.text(90), Texts.text(91)]
    }

    // ---- entry points ----

    function initUI() {
        syncColor()
        if (record.read(ui_View.ui_88H_GetLEDType()))
            takeRecord(true)
        pendingTracker.markApplied()
    }

    function syncColor() {
        var colours = ui_View.ui_B0H_GetColor()
        if (!colours || colours.length === 0)
            return
        var c = colors.slice()
        for (var i = 0; i < 21 && i < colours.length; ++i)
            c[i] = Math.max(0, Math.min(255, Number(colours[i]) | 0))
        colors = c
    }

    function pageReset() {
        if (record.read(ui_View.loadDefaultProfile("color/ledType")))
            takeRecord(false)
    }

    // Without a stored record the colour page's part is the default one.
    function pageApply() {
        if (!record.read(ui_View.ui_88H_GetLEDType()) && !record.hasKeyPart)
            record.read(ui_View.loadDefaultProfile("color/ledType"))
        record.writeBackPart(effect, brightSlider.currentIndex, speedSlider.currentIndex, colorChoice,
                             wheel.currentIndex - 1)
        pendingTracker.markApplied()
    }

    // The record's second group into the controls; the keyboard's speed
    // steps beyond the slider's four segments load as its last one.
    function takeRecord(limitSpeed) {
        effect = record.backEffect
        brightSlider.setCurIndex(record.backBrightness)
        var w = record.backSpeed
        speedSlider.setCurIndex(limitSpeed && w > 4 ? 4 : w)
        colorChoice = record.backColour
        wheel.setCurIndex(record.backDirection + 1)
    }

    LightingRecord {
        id: record
        target: ui_View
    }

    // ---- scene ----

    component Label: SectionLabel {
        // Up to the next column, 244 pixels on.
        room: 232
        color: Look.textColor
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize + 3
    }
    component Line: Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/draw_line.png"
    }

    Column {
        x: 60
        y: 60
        spacing: 8
        Label { text: Texts.text(87) }
        Line { }
        Item { width: 1; height: 4 }
        Repeater {
            model: 4
            delegate: RadioButton {
                required property int modelData
                objectName: "effect" + modelData
                index: modelData
                chkStr: _Page_BackLighting.effectLabels[modelData]
                isSelect: _Page_BackLighting.effect === modelData
                onClicked: function (i) { _Page_BackLighting.effect = i }
            }
        }
    }

    Column {
        x: 304
        y: 60
        spacing: 8
        Label { text: Texts.text(3) }
        Line { }
        Slider {
            id: speedSlider
            objectName: "speedSlider"
            Accessible.name: Texts.text(3)
            isLight_Speed: true
            minIndex: 1
            currentIndex: 4
        }
        Item { width: 1; height: 24 }
        Label { text: Texts.text(4) }
        Line { }
        Slider {
            id: brightSlider
            objectName: "brightSlider"
            Accessible.name: Texts.text(4)
            isLight_Speed: true
            currentIndex: 7
        }
    }

    Column {
        x: 540
        y: 60
        spacing: 8
        Label { text: Texts.text(92) }
        Line { }
        Item {
            width: 151
            height: 52
            enabled: _Page_BackLighting.colorUsable
            opacity: enabled ? 1.0 : Look.disabledOpacity
            SwatchRow {
                colors: _Page_BackLighting.colors
                current: _Page_BackLighting.colorChoice
                accent: Look.textColor
                onSwatchClicked: function (index) { _Page_BackLighting.colorChoice = index }
            }
            Checkbox {
                objectName: "loopCheck"
                y: 30
                chkStr: Texts.text(2)
                isSelect: _Page_BackLighting.colorChoice === 7
                onClicked: {
                    _Page_BackLighting.colorChoice = 7
                    isSelect = Qt.binding(function () { return _Page_BackLighting.colorChoice === 7 })
                }
            }
        }
        Item { width: 1; height: 6 }
        Label { text: Texts.text(5) }
        Line { }
        SteeringWheel {
            id: wheel
            objectName: "wheel"
            enabled: _Page_BackLighting.directionUsable
            opacity: enabled ? 1.0 : Look.disabledOpacity
        }
    }

    // Clear of the profile menu, which starts at the window's x = 914.
    ResetApplyBar {
        objectName: "backLightingButtonFrame"
        x: 650
        y: 392
        inset: 16
        resetName: "resetButton"
        applyName: "applyButton"
        pendingCount: pendingTracker.count
        onResetClicked: _Page_BackLighting.pageReset()
        onApplyClicked: _Page_BackLighting.pageApply()
    }
}
