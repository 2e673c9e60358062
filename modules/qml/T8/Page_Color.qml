pragma ComponentBehavior: Bound
import QtQuick
import ".."
import Korvan.Formats
import "../common"
import "../basic"

// Colour page (page 2): the effect of the key lights with its brightness,
// speed, direction and colour, the seven-colour table, five user pictures
// painted key by key, and the preview of it all on the keyboard picture.
Item {
    id: _Page_Color
    width: 759
    height: 442

    // ---- state ----

    property int firstLevel: -1         // 0 painting, 1 effects, -1 none
    property int pictureChoice: -1      // 0 to 4
    property int effectChoice: -1       // 0 to 11
    readonly property int effectIndex: firstLevel === 0 ? 0x33 + pictureChoice
                                                        : (firstLevel === 1 ? effectChoice : -1)
    property int colorChoice: 6         // 0 to 6 a table colour, 7 LOOP
    property var colors: [255, 0, 0, 0, 255, 0, 255, 255, 0, 0, 0, 255, 0, 255, 255, 255, 0, 255, 255, 255, 255]
    property int _R: 255
    property int _G: 255
    property int _B: 255
    property int paintOption: 1         // 1 static, 2 breathing, 3 neon
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // What relays the keyboard hook's msg_KB(isDown, usbCode).
    property var keyEvents: null
    // The scene stays locked this long while the keyboard works.
    signal protectRequested(int interval)

    readonly property bool isPicture: effectIndex >= 0x33 && effectIndex <= 0x37
    readonly property bool isEffect: effectIndex >= 0x00 && effectIndex <= 0x0B
    readonly property var colorTypes: [0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x09, 0x0B]
    readonly property bool colorUsable: isPicture || colorTypes.indexOf(effectIndex) >= 0
    readonly property bool applyUsable: isPicture || isEffect
    readonly property bool directionUsable: effectIndex === 0x06 || effectIndex === 0x0A
    readonly property bool isLoop: colorChoice < 0 || colorChoice > 6

    readonly property alias controller: effectControler
    readonly property alias keyModel: model_Color
    readonly property alias speedSlider: speedSlider
    readonly property alias brightSlider: brightSlider
    readonly property alias wheel: wheel
    readonly property alias applyButton: buttonBar.applyButton
    readonly property alias pending: pendingTracker

    // Edits not applied yet: the effect's settings, the palette's colours and
    // every key of the five pictures, as Apply sends them.
    function pendingSnapshot() {
        var items = [_Page_Color.effectIndex, brightSlider.currentIndex, speedSlider.currentIndex,
                     wheel.currentIndex, _Page_Color.colorChoice]
        var c = _Page_Color.colors
        for (var i = 0; i + 2 < c.length; i += 3)
            items.push((c[i] << 16) | (c[i + 1] << 8) | c[i + 2])
        for (var n = 1; n <= 5; ++n) {
            var p = effectControler.getPic(n)
            for (var k = 0; k + 3 < p.length; k += 4)
                items.push(p[k] * 16777216 + ((p[k + 1] << 16) | (p[k + 2] << 8) | p[k + 3]))
        }
        return items
    }
    // A key counts once however many pictures it was painted in.
    function pendingUnits() {
        return [{ unit: "settings", length: 5 }, { unit: "colours", length: _Page_Color.colors.length / 3 },
                { unit: "keys", wrap: effectControler.getPic(1).length / 4 }]
    }
    PendingTracker {
        id: pendingTracker
        page: _Page_Color
    }

    // ---- texts ----

    function translateStrings() {
        firstModel.setProperty(0, "textX", Texts.text(6))
        firstModel.setProperty(1, "textX", Texts.text(7))
        for (var i = 0; i < 5; ++i)
            pictureModel.setProperty(i, "textX", Texts.text(8 + i))
        for (var e = 0; e < 12; ++e)
            effectModel.setProperty(e, "textX", Texts.text(13 + e))
    }

    // ---- entry points ----

    function initUI(isFirst, hw) {
        if (isFirst === true) {
            model_Color.build(hw)
            effectControler.initUI()
        }
        model_Color.clearSelection()
        var colours = ui_View.ui_B0H_GetColor()
        if (colours && colours.length > 0)
            takeColors(colours)
        for (var i = 0; i < 5; ++i) {
            var picture = ui_View.ui_92H_GetUserPicture(i)
            if (picture && picture.length > 0)
                effectControler.setPic(i + 1, picture)
        }
        ledRecord.read(ui_View.ui_88H_GetLEDType())
        if (ledRecord.hasKeyPart) {
            var type = ledRecord.type
            if (type >= 0x33 && type <= 0x37)
                chooseFirst(0, type - 0x33)
            else if (type >= 0x00 && type <= 0x0C)
                chooseFirst(1, type)
            else
                chooseFirst(-1, -1)
            var brightness = ledRecord.brightness
            if (brightness <= 63)
                brightSlider.setCurIndex(Math.round(brightness * 4 / 60))
            takeSpeedDirectionColor()
        }
        syncPreview()
        pendingTracker.markApplied()
    }

    // Off (the page or the window cannot be seen): nothing runs for it.
    function playEffect(isOn) {
        syncPreview()
        if (isOn)
            effectControler.play(effectIndex)
        else
            effectControler.pause()
    }

    // The page's own Apply shortens its protection once the palette is out;
    // under "ALL SAVE" the bottom bar's protection covers the other pages'
    // applies that follow, so it is left running.
    function apply(shortenProtection) {
        commitFields()
        ui_View.ui_30H_SetColor(colors)
        if (shortenProtection === true)
            _Page_Color.protectRequested(100)

        readStoredRecord()
        var chosen = applyUsable
        // With no effect chosen the keyboard keeps the type it has.
        var type = chosen ? effectIndex : (ledRecord.complete ? ledRecord.type : -1)
        var speed = ledRecord.speedOfLevel(speedSlider.currentIndex)
        var brightness = ledRecord.brightnessOfLevel(brightSlider.currentIndex)
        var direction = Math.max(wheel.currentIndex - 1, 0) % 2
        for (var i = 0; i < 5; ++i) {
            if (chosen && type === 0x33 + i)
                ui_View.ui_12H_SetUserPicture(pictureChoice, 0, effectControler.getPic(i + 1))
            else
                ui_View.ui_12H_SetUserPicture(i, 255, effectControler.getPic(i + 1))
        }
        if (type >= 0)
            ledRecord.writeKeyPart(type, brightness, speed, direction, colorChoice)
        playEffect(visible)
        pendingTracker.markApplied()
    }

    function reset() {
        commitFields()
        model_Color.clearSelection()
        var colours = ui_View.loadDefaultProfile("color/color")
        if (colours && colours.length > 0)
            takeColors(colours)
        var zeros = []
        for (var v = 0; v < 512; ++v)
            zeros.push(0)
        for (var i = 1; i <= 5; ++i)
            effectControler.setPic(i, zeros)
        ledRecord.read(ui_View.loadDefaultProfile("color/ledType"))
        if (ledRecord.hasKeyPart) {
            var type = ledRecord.type
            if (type >= 0x00 && type <= 0x0B)
                chooseFirst(1, type)
            else if (type >= 0x33 && type <= 0x37)
                chooseFirst(0, type - 0x33)
            brightSlider.setCurIndex(Math.round(ledRecord.brightness * 4 / 60))
            takeSpeedDirectionColor()
        }
        playEffect(visible)
    }

    // ---- helpers ----

    // The lighting record the keyboard last reported; the default record when
    // the profile holds none whole, so the other page's bytes are never made up.
    function readStoredRecord() {
        if (!ledRecord.read(ui_View.ui_88H_GetLEDType()))
            ledRecord.read(ui_View.loadDefaultProfile("color/ledType"))
    }

    LightingRecord {
        id: ledRecord
        target: ui_View
    }

    function takeColors(colours) {
        var c = colors.slice()
        for (var i = 0; i < 21 && i < colours.length; ++i)
            c[i] = Math.max(0, Math.min(255, Number(colours[i]) | 0))
        colors = c
    }

    function takeSpeedDirectionColor() {
        var speed = ledRecord.speed
        speedSlider.setCurIndex(speed >= 4 ? 1 : (speed === 3 ? 2 : (speed === 2 ? 3 : (speed === 1 ? 4 : 1))))
        wheel.setCurIndex((ledRecord.direction % 2) + 1)
        colorChoice = ledRecord.colour
        if (colorChoice >= 0 && colorChoice < 7)
            setPalette(3, colors[3 * colorChoice], colors[3 * colorChoice + 1], colors[3 * colorChoice + 2])
    }

    // First-level choice with its second-level choice (-1 none).
    function chooseFirst(level, second) {
        firstLevel = level
        firstList.setCurIndex(level)
        pictureChoice = level === 0 ? second : -1
        effectChoice = level === 1 ? second : -1
        pictureList.setCurIndex(pictureChoice)
        effectList.setCurIndex(effectChoice)
    }

    function syncPreview() {
        effectControler.setColors(colors)
        effectControler.setChoices(colorChoice, brightSlider.currentIndex + 3,
                                   (8 - speedSlider.currentIndex) % 8, wheel.currentIndex)
    }

    // Palette: source 1 the spectrum, 2 the fields, 3 a swatch or a load.
    function setPalette(source, r, g, b) {
        if (source !== 2)
            showFields(r, g, b)
        if (source !== 3 && colorChoice >= 0 && colorChoice < 7) {
            var c = colors.slice()
            c[3 * colorChoice] = r
            c[3 * colorChoice + 1] = g
            c[3 * colorChoice + 2] = b
            colors = c
        }
        _R = r
        _G = g
        _B = b
        syncPreview()
    }

    function showFields(r, g, b) {
        fieldR.text = String(r)
        fieldG.text = String(g)
        fieldB.text = String(b)
    }

    function fieldValue(field) {
        var n = parseInt(field.text, 10)
        return isNaN(n) ? 0 : Math.max(0, Math.min(255, n))
    }

    function commitFields() {
        if (fieldR.activeFocus || fieldG.activeFocus || fieldB.activeFocus)
            _Page_Color.forceActiveFocus()      // focus loss commits
    }

    function spectrumColor(p) { return spectrum.colorAt(p) }

    function chooseColor(index) {
        colorChoice = index
        if (index < 7)
            setPalette(3, colors[3 * index], colors[3 * index + 1], colors[3 * index + 2])
        else
            syncPreview()
    }

    // Painting: the selected keys take the palette colour and the option's mode.
    function paintKeys(matrices) {
        if (!isPicture)
            return
        var mode = paintOption === 3 ? 0x30 : (paintOption === 2 ? 0x20 : 0x10) + (isLoop ? 7 : 0)
        var n = effectIndex - 0x33 + 1
        var picture = effectControler.getPic(n).slice()
        for (var i = 0; i < matrices.length; ++i) {
            var m = matrices[i]
            picture[4 * m] = mode
            picture[4 * m + 1] = _R
            picture[4 * m + 2] = _G
            picture[4 * m + 3] = _B
        }
        effectControler.setPic(n, picture)
    }

    // ---- scene ----

    Connections {
        target: _Page_Color.keyEvents
        ignoreUnknownSignals: true
        function onMsg_KB(isDown, usbCode) { effectControler.detectKeyboard(isDown, usbCode) }
    }

    Effect_Controler_T8 {
        id: effectControler
        keyModel: model_Color
        keyCodeString: _Page_Color.keyCodeString
    }

    // A click on the bare page ends an edit of the R, G, B fields.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onPressed: function (mouse) { _Page_Color.forceActiveFocus(); mouse.accepted = false }
    }

    Model_Color_T8 {
        id: model_Color
        objectName: "model_Color"
        x: 10
        y: 44
        paintEnabled: _Page_Color.firstLevel === 0
        paintColor: Qt.rgba(_Page_Color._R / 255, _Page_Color._G / 255, _Page_Color._B / 255, 1)
        onPainted: function (matrices) { _Page_Color.paintKeys(matrices) }
    }

    // ---- lists ----

    DropdownList {
        id: firstList
        objectName: "firstList"
        x: 23
        y: 12
        z: 20
        mdItems: ListModel {
            id: firstModel
            ListElement { textX: "PAINTING" }
            ListElement { textX: "EFFECTS" }
        }
        onListElementClicked: function (index) { _Page_Color.chooseFirst(index, -1) }
    }
    DropdownList {
        id: pictureList
        objectName: "pictureList"
        x: 186
        y: 12
        z: 20
        visible: _Page_Color.firstLevel === 0
        mdItems: ListModel {
            id: pictureModel
            ListElement { textX: "USER DEFINE 1" }
            ListElement { textX: "USER DEFINE 2" }
            ListElement { textX: "USER DEFINE 3" }
            ListElement { textX: "USER DEFINE 4" }
            ListElement { textX: "USER DEFINE 5" }
        }
        onListElementClicked: function (index) {
            _Page_Color.pictureChoice = index
            // A picture needs no timer of its own; it shows at once.
            _Page_Color.playEffect(true)
        }
    }
    DropdownList {
        id: effectList
        objectName: "effectList"
        x: 186
        y: 12
        z: 20
        visible: _Page_Color.firstLevel === 1
        mdItems: ListModel {
            id: effectModel
            ListElement { textX: "STATIC" }
            ListElement { textX: "BREATHING" }
            ListElement { textX: "WAVE" }
            ListElement { textX: "INDUCTION DARKEN" }
            ListElement { textX: "MARQUEE" }
            ListElement { textX: "RIPPLE" }
            ListElement { textX: "INDUCTION BRIGHTEN" }
            ListElement { textX: "NEON" }
            ListElement { textX: "MARQUEE COLORFUL" }
            ListElement { textX: "RAINING" }
            ListElement { textX: "MARQUEE CIRCLE" }
            ListElement { textX: "SPOTLIGHT" }
        }
        onListElementClicked: function (index) {
            _Page_Color.effectChoice = index
            _Page_Color.playEffect(true)
        }
    }

    // ---- colour table ----

    component Label: SectionLabel {
        // Up to the next column, 164 pixels on.
        room: 156
        color: Look.textColor
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize + 1
    }
    component Line: Image {
        source: "file:modules/img/skin" + Look.skinNo + "/common/draw_line.png"
    }

    // The colour page's fields: the skin's field picture, a bold letter.
    component Field: ColorField {
        width: 70
        height: 20
        fieldX: 22
        fieldWidth: 40
        frameSource: Look.skinPath + "common/draw_inputValue.png"
        labelBold: true
        letterFillsHeight: false
        textColor: Look.textColor
        idleColor: Look.textColorEnable
        fontFamily: Look.fontFamily
        fontSize: Look.textSize
        selectionColor: Look.textColor
        selectedTextColor: "#000000"
        input.text: "255"
        onEnterPressed: _Page_Color.forceActiveFocus()
        onFocusLost: _Page_Color.setPalette(2, _Page_Color.fieldValue(_Page_Color.fieldR),
                                            _Page_Color.fieldValue(_Page_Color.fieldG), _Page_Color.fieldValue(_Page_Color.fieldB))
    }

    Item {
        id: tablePanel
        x: 23
        y: 308
        width: 151
        height: 120
        enabled: _Page_Color.colorUsable
        opacity: enabled ? 1.0 : Look.disabledOpacity

        SwatchRow {
            id: swatches
            y: 8
            colors: _Page_Color.colors
            current: _Page_Color.colorChoice
            accent: Look.textColor
            onSwatchClicked: function (index) { _Page_Color.chooseColor(index) }
        }
        Checkbox {
            id: loopCheck
            objectName: "loopCheck"
            y: 40
            chkStr: Texts.text(2)
            isSelect: _Page_Color.isLoop
            onClicked: {
                _Page_Color.chooseColor(7)
                isSelect = Qt.binding(function () { return _Page_Color.isLoop })
            }
        }
    }

    // ---- palette ----

    Item {
        id: palettePanel
        objectName: "palettePanel"
        x: 186
        y: 306
        width: 220
        height: 120
        enabled: _Page_Color.colorUsable
        opacity: enabled ? 1.0 : Look.disabledOpacity

        Image { source: "file:modules/img/skin" + Look.skinNo + "/common/draw_palette.png" }

        SpectrumPicker {
            id: spectrum
            objectName: "spectrum"
            x: 14
            y: 18
            height: 22
            pickWhileDragging: true
            onPressed: _Page_Color.forceActiveFocus()
            onPicked: function (r, g, b, position) {
                marker.x = spectrum.x + position - 5
                _Page_Color.setPalette(1, r, g, b)
            }
        }
        Image {
            id: marker
            x: spectrum.x - 5
            y: spectrum.y + spectrum.height + 2
            source: "file:modules/img/skin" + Look.skinNo + "/common/draw_paletteIndex.png"
        }
        Rectangle {
            objectName: "previewBar"
            x: spectrum.x + (spectrum.width - width) / 2
            y: 80
            width: 39
            height: 6
            color: Qt.rgba(_Page_Color._R / 255, _Page_Color._G / 255, _Page_Color._B / 255, 1)
        }
        Text {
            x: spectrum.x
            y: 92
            width: spectrum.width
            horizontalAlignment: Text.AlignHCenter
            text: "#" + ((1 << 24) + (_Page_Color._R << 16) + (_Page_Color._G << 8) + _Page_Color._B).toString(16).slice(1).toUpperCase()
            color: Look.textColorEnable
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize - 1
        }

        Column {
            x: 130
            y: 16
            spacing: 12
            Field { id: rowR; label: "R" }
            Field { id: rowG; label: "G" }
            Field { id: rowB; label: "B" }
        }
    }
    readonly property alias fieldR: rowR.input
    readonly property alias fieldG: rowG.input
    readonly property alias fieldB: rowB.input

    // ---- speed and brightness ----

    Column {
        x: 426
        y: 310
        spacing: 4
        Label { text: Texts.text(3) }
        Line { }
        Slider {
            id: speedSlider
            objectName: "speedSlider"
            Accessible.name: Texts.text(3)
            isLight_Speed: true
            minIndex: 1
            currentIndex: 4
            onSliderClicked: _Page_Color.syncPreview()
        }
        Item { width: 1; height: 8 }
        Label {
            text: Texts.text(4)
            opacity: brightSlider.opacity
        }
        Line { }
        Slider {
            id: brightSlider
            objectName: "brightSlider"
            Accessible.name: Texts.text(4)
            isLight_Speed: true
            currentIndex: 4
            enabled: _Page_Color.applyUsable
            opacity: enabled ? 1.0 : Look.disabledOpacity
            onSliderClicked: _Page_Color.syncPreview()
        }
    }

    // ---- direction, or the painting options for user pictures ----

    Column {
        x: 590
        y: 310
        spacing: 4
        Label { text: Texts.text(5) }
        Image {
            width: 140
            source: "file:modules/img/skin" + Look.skinNo + "/common/draw_line.png"
        }
        Item {
            width: 150
            height: 66
            SteeringWheel {
                id: wheel
                objectName: "wheel"
                x: 4
                y: 2
                visible: !_Page_Color.isPicture
                enabled: _Page_Color.directionUsable
                opacity: enabled ? 1.0 : Look.disabledOpacity
                textColor: "#000000"
                onWheelClicked: _Page_Color.playEffect(true)
            }
            Column {
                visible: _Page_Color.isPicture
                y: 2
                spacing: 2
                Repeater {
                    model: [{ option: 1, label: 13 }, { option: 2, label: 14 }, { option: 3, label: 20 }]
                    delegate: RadioButton {
                        required property var modelData
                        objectName: "paintOption" + modelData.option
                        index: modelData.option
                        chkStr: Texts.text(modelData.label)
                        isSelect: _Page_Color.paintOption === modelData.option
                        onClicked: function (option) { _Page_Color.paintOption = option }
                    }
                }
            }
        }
    }

    // ---- reset and apply ----

    // Clear of the profile menu, which starts at the window's x = 914.
    ResetApplyBar {
        id: buttonBar
        objectName: "colorButtonFrame"
        x: 650
        y: 392
        inset: 16
        resetName: "resetButton"
        applyName: "applyButton"
        buttonsEnabled: _Page_Color.applyUsable
        pendingCount: pendingTracker.count
        onResetClicked: {
            _Page_Color.protectRequested(800)
            _Page_Color.reset()
        }
        onApplyClicked: {
            _Page_Color.protectRequested(1600)
            _Page_Color.apply(true)
        }
    }
}
