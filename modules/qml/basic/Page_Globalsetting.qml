pragma ComponentBehavior: Bound
import QtQuick
import ".."
import Korvan.Formats
import "../common"
import "BuiltinStrings.js" as Builtin

// Application settings panel: the look of the whole interface. Every change
// shows at once; only Apply makes it persistent.
Item {
    id: _Page_Globalsetting
    width: 340
    height: 420

    property int _Size: Look.defaultTextSize
    property color _Color: Look.defaultTextColor
    property color _ColorEnable: Look.skinIdleColor
    property color _ColorDisable: Look.skinDisableColor
    property int _AnimationSpeed: Look.defaultAnimationSpeed
    property int skin_No: Look.defaultSkinNo
    property bool isCustomBackground: false
    property string _FontFamily: Look.defaultFontFamily
    property var _StringList: Builtin.strings()
    property string _Url: ""

    // The user's background picture, "file:" + path, or empty.
    property string _BackgroundUrl: ""
    // Text size: 0 normal (11 px), 1 larger (14 px: every text 1.2 times or more).
    property int sizeIndex: 0
    // The current swatch and the last colour set.
    property int colorIndex: 0
    property int _R: 255
    property int _G: 255
    property int _B: 255
    // Text brightness, the alpha of the text colour: 45 + index * 30.
    property int brightnessIndex: 7
    property int _Brightness: Look.defaultTextBrightness
    property bool isSkinShow: true
    // The lists' choices: sound and animations 0 on, 1 off; the language
    // as its place in languageItems.
    property int soundIndex: 0
    property int animationIndex: 0
    property int languageIndex: -1
    readonly property ListModel skinItems: ListModel {
        ListElement { textX: "SKIN 1" }
        ListElement { textX: "SKIN 2" }
    }
    readonly property ListModel soundItems: ListModel {
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    readonly property ListModel animationItems: ListModel {
        ListElement { textX: "ON" }
        ListElement { textX: "OFF" }
    }
    readonly property ListModel languageItems: ListModel { }
    property alias swatches: swatchModel

    // The skin was set (chosen, or read from the settings file).
    signal skinChosen()
    // A language's table is in force; the other parts take its texts.
    signal languageChosen(string code)
    // Apply kept the settings; the panel closes.
    signal closeRequested()

    // The page owns the values; the whole scene reads them from Look and Texts.
    Binding { target: Look; property: "skinNo"; value: _Page_Globalsetting.skin_No }
    Binding { target: Look; property: "textSize"; value: _Page_Globalsetting._Size }
    Binding { target: Look; property: "textColor"; value: Look.shownTextColor(_Page_Globalsetting._Color) }
    Binding { target: Look; property: "textColorEnable"; value: _Page_Globalsetting._ColorEnable }
    Binding { target: Look; property: "textColorDisable"; value: _Page_Globalsetting._ColorDisable }
    Binding { target: Look; property: "textBrightness"; value: _Page_Globalsetting._Brightness }
    Binding { target: Look; property: "fontFamily"; value: _Page_Globalsetting._FontFamily }
    Binding { target: Look; property: "animationSpeed"; value: _Page_Globalsetting._AnimationSpeed }
    Binding { target: Look; property: "isCustomBackground"; value: _Page_Globalsetting.isCustomBackground }
    Binding { target: Look; property: "backgroundUrl"; value: _Page_Globalsetting._BackgroundUrl }
    Binding { target: Texts; property: "strings"; value: _Page_Globalsetting._StringList }

    // ---- values typed into the fields ----

    function toInt(v, fallback) {
        var n = parseInt(v, 10)
        return isNaN(n) ? fallback : n
    }
    function toByte(v, fallback) {
        return Math.max(0, Math.min(255, toInt(v, fallback)))
    }

    // ---- text colour ----

    // The swatches as R, G, B bytes; swatchRevision bumps when one changes.
    property int swatchRevision: 0
    function swatchBytes() {
        var bytes = []
        for (var i = 0; i < 7; ++i) {
            var s = swatchModel.get(i)
            bytes[3 * i] = s.clrR
            bytes[3 * i + 1] = s.clrG
            bytes[3 * i + 2] = s.clrB
        }
        return bytes
    }
    // The swatches in the colour text takes from them: the stock colour shows
    // the skin's own.
    function shownSwatchBytes() {
        var bytes = swatchBytes()
        for (var i = 0; i < 7; ++i) {
            var c = Look.shownTextColor(Qt.rgba(bytes[3 * i] / 255, bytes[3 * i + 1] / 255, bytes[3 * i + 2] / 255, 1))
            bytes[3 * i] = Math.round(c.r * 255)
            bytes[3 * i + 1] = Math.round(c.g * 255)
            bytes[3 * i + 2] = Math.round(c.b * 255)
        }
        return bytes
    }
    Connections {
        target: swatchModel
        function onDataChanged() { ++_Page_Globalsetting.swatchRevision }
    }

    function updateColor() {
        _Color = Qt.rgba(_R / 255, _G / 255, _B / 255, _Brightness / 255)
    }

    // Spectrum strip: position p (0..95) to a colour along its gradient stops.
    function spectrumColor(p) { return panelView ? panelView.spectrumColor(p) : undefined }

    // The colour fields, once the panel is made; null before.
    function field(i) { return panelView ? panelView.field(i) : null }

    // The fields show the colour as drawn, as its swatch does: the stock
    // colour in the skin's accent.
    function shownBytes(r, g, b) {
        var c = Look.shownTextColor(Qt.rgba(r / 255, g / 255, b / 255, 1))
        return [Math.round(c.r * 255), Math.round(c.g * 255), Math.round(c.b * 255)]
    }
    function showFields(r, g, b) {
        if (!panelView)
            return
        var shown = shownBytes(r, g, b)
        field(0).text = String(shown[0])
        field(1).text = String(shown[1])
        field(2).text = String(shown[2])
    }
    Connections {
        target: Look
        function onSkinNoChanged() { _Page_Globalsetting.showFields(_Page_Globalsetting._R, _Page_Globalsetting._G, _Page_Globalsetting._B) }
    }

    function writeSwatch(r, g, b) {
        if (colorIndex >= 0 && colorIndex < 7)
            swatchModel.set(colorIndex, { clrR: r, clrG: g, clrB: b })
    }

    // source 1 spectrum, 2 fields, 3 swatch or load, anything else: no text colour.
    function setColor(source, r, g, b) {
        if (source === 1) {
            showFields(r, g, b)
            writeSwatch(r, g, b)
        } else if (source === 2) {
            writeSwatch(r, g, b)
        } else if (source === 3) {
            showFields(r, g, b)
        } else {
            showFields(r, g, b)
            writeSwatch(r, g, b)
        }
        _R = r
        _G = g
        _B = b
        if (source === 1 || source === 2 || source === 3)
            updateColor()
    }

    function selectSwatch(index) {
        colorIndex = index
        var s = swatchModel.get(index)
        setColor(3, s.clrR, s.clrG, s.clrB)
    }

    function setBrightness(index) {
        brightnessIndex = index
        _Brightness = 45 + index * 210 / 7
        updateColor()
        showInPanel()
    }

    // A field that loses focus stores its value; an empty one shows the last colour.
    function commitFields() {
        if (!panelView)
            return
        var now = shownBytes(_R, _G, _B)
        var r = toByte(field(0).text, now[0])
        var g = toByte(field(1).text, now[1])
        var b = toByte(field(2).text, now[2])
        // Unchanged fields keep the colour as it is stored (the stock one too).
        if (r === now[0] && g === now[1] && b === now[2]) {
            showFields(_R, _G, _B)
            return
        }
        showFields(r, g, b)
        setColor(2, r, g, b)
    }

    // A click on a button or the page takes the focus off the fields first.
    function dropFieldFocus() {
        if (panelView)
            panelView.dropFieldFocus()
    }

    // ---- choices ----

    function chooseSkin(index) {
        skin_No = index + 1
        skinChosen()
        showInPanel()
    }

    function chooseSound(index) {
        soundIndex = index
        showInPanel()
        if (index === 0) {
            ui_View.setEnableAudio(true)
            ui_View.playMedia_Index(0)
        } else if (index === 1) {
            ui_View.setEnableAudio(false)
            ui_View.clearAllMedia()
        }
    }

    function chooseAnimation(index) {
        animationIndex = index
        showInPanel()
        if (index === 0)
            _AnimationSpeed = Look.defaultAnimationSpeed
        else if (index === 1)
            _AnimationSpeed = 10
    }

    function setSizeIndex(index) {
        sizeIndex = index
        if (index === 0)
            _Size = Look.defaultTextSize
        else if (index === 1)
            _Size = 14
        showInPanel()
    }

    function toggleBackground() {
        if (isCustomBackground) {
            _BackgroundUrl = ""
            isCustomBackground = false
            return
        }
        var path = ui_View.getCustomFilePath()
        if (path === "")
            return
        _BackgroundUrl = "file:" + path
        isCustomBackground = true
    }

    // What the panel's controls show follows the values above; the panel
    // reads them all when it is made.
    function showInPanel() {
        if (panelView)
            panelView.showState(skin_No - 1, soundIndex, animationIndex, languageIndex, sizeIndex, brightnessIndex)
    }

    // ---- designed entry points ----

    // The panel's values under the settings list's names.
    function currentSettings() {
        return { skin: skin_No, sound: soundIndex, animation: animationIndex,
                 language: languageIndex, customBackground: isCustomBackground,
                 backgroundUrl: _BackgroundUrl, sizeIndex: sizeIndex, swatches: swatchBytes(),
                 swatchIndex: colorIndex, brightness: brightnessIndex, url: _Url }
    }

    function initUI() {
        var settings = SettingsList.decode(ui_View.loadApConfig(), currentSettings())
        if (settings.skin !== undefined) {
            // skin
            skin_No = settings.skin
            skinChosen()
            // sound
            var sound = settings.sound
            if (sound === 0)
                ui_View.setEnableAudio(true)
            else if (sound === 1)
                ui_View.setEnableAudio(false)
            soundIndex = sound
            // animations
            var anim = settings.animation
            chooseAnimation(anim)
            // language
            initLanguage()
            var lang = settings.language
            languageIndex = lang
            setLanguage(lang)
            // background: a switched-on box without a picture would show nothing
            _BackgroundUrl = settings.backgroundUrl
            isCustomBackground = settings.customBackground
            // text size
            setSizeIndex(settings.sizeIndex)
            // swatches
            var bytes = settings.swatches
            for (var i = 0; i < 7; ++i)
                swatchModel.set(i, { clrR: bytes[3 * i], clrG: bytes[3 * i + 1], clrB: bytes[3 * i + 2] })
            selectSwatch(settings.swatchIndex)
            // brightness
            var level = settings.brightness
            setBrightness(level)
            // web address, kept for the file only
            _Url = settings.url
        }
        isSkinShow = ui_View.getIsSkinShow()
        showInPanel()
        pendingTracker.markApplied()
    }

    function initLanguage() {
        languageItems.clear()
        var languages = ui_View.chkLanguages()
        // Each language by its own name. The order stays the map's: the
        // settings file keeps the chosen language as its place in the list.
        for (var name in languages) {
            var code = String(languages[name])
            languageItems.append({ textX: ui_View.languageName(code), code: code })
        }
    }

    function setLanguage(uiIndex) {
        // A stored position the list no longer has keeps the current table.
        if (uiIndex < 0 || uiIndex >= languageItems.count)
            return
        var code = languageItems.get(uiIndex).code
        languageIndex = uiIndex
        showInPanel()
        Texts.isTw = code === "025208"
        _StringList = ui_View.getGlobalStrings(code)
        languageChosen(code)
        _FontFamily = _StringList[0]
    }

    function translateStrings() {
        skinItems.setProperty(0, "textX", Texts.text(39))
        skinItems.setProperty(1, "textX", Texts.text(40))
        soundItems.setProperty(0, "textX", Texts.text(31))
        soundItems.setProperty(1, "textX", Texts.text(32))
        animationItems.setProperty(0, "textX", Texts.text(31))
        animationItems.setProperty(1, "textX", Texts.text(32))
    }

    function resetApconfig() {
        dropFieldFocus()
        chooseSound(1)
        ui_View.resetApconfig()
        initUI()
        ui_View.playMedia_Index(0)
    }

    function apply() {
        dropFieldFocus()
        ui_View.saveApConfig(SettingsList.encode(currentSettings()))
        pendingTracker.markApplied()
        closeRequested()
    }

    // Settings changed on the panel but not stored yet.
    readonly property alias pending: pendingTracker
    function pendingSnapshot() {
        var s = _Page_Globalsetting.currentSettings()
        var items = [s.skin, s.sound, s.animation, s.language, s.customBackground, s.backgroundUrl,
                     s.sizeIndex, s.swatchIndex, s.brightness]
        var sw = s.swatches
        for (var i = 0; i + 2 < sw.length; i += 3)
            items.push((sw[i] << 16) | (sw[i + 1] << 8) | sw[i + 2])
        return items
    }
    function pendingUnits() { return [{ unit: "settings", length: 9 }, { unit: "colours" }] }
    PendingTracker {
        id: pendingTracker
        page: _Page_Globalsetting
    }

    Component.onCompleted: {
        animationIndex = _AnimationSpeed === 10 ? 1 : 0
        setSizeIndex(sizeIndex)
        if (visible)
            panelWanted = true
        makePanel()
    }

    // The controls are made when the panel first shows, so the start does
    // not wait for them; once made they stay.
    property bool panelWanted: false
    onVisibleChanged: if (visible) panelWanted = true
    onPanelWantedChanged: makePanel()
    // The controls once made, typed so that the lint checks the calls into them.
    property GlobalSettingPanel panelView: null
    function makePanel() {
        if (!panelWanted || panelView)
            return
        panelView = panelControls.createObject(_Page_Globalsetting)
        showInPanel()
        showFields(_R, _G, _B)
    }

    ListModel {
        id: swatchModel
        ListElement { clrR: 0; clrG: 255; clrB: 255 }
        ListElement { clrR: 255; clrG: 200; clrB: 150 }
        ListElement { clrR: 255; clrG: 180; clrB: 0 }
        ListElement { clrR: 200; clrG: 200; clrB: 100 }
        ListElement { clrR: 200; clrG: 170; clrB: 255 }
        ListElement { clrR: 255; clrG: 180; clrB: 180 }
        ListElement { clrR: 160; clrG: 190; clrB: 160 }
    }

    // ---- the panel's controls ----

    Component {
        id: panelControls
        GlobalSettingPanel {
            isSkinShow: _Page_Globalsetting.isSkinShow
            isCustomBackground: _Page_Globalsetting.isCustomBackground
            colorIndex: _Page_Globalsetting.colorIndex
            swatchColors: { void _Page_Globalsetting.swatchRevision; return _Page_Globalsetting.shownSwatchBytes() }
            pendingCount: pendingTracker.count
            skinItems: _Page_Globalsetting.skinItems
            soundItems: _Page_Globalsetting.soundItems
            animationItems: _Page_Globalsetting.animationItems
            languageItems: _Page_Globalsetting.languageItems
            onSkinPicked: function (index) { _Page_Globalsetting.chooseSkin(index) }
            onSoundPicked: function (index) { _Page_Globalsetting.chooseSound(index) }
            onAnimationPicked: function (index) { _Page_Globalsetting.chooseAnimation(index) }
            onLanguagePicked: function (index) { _Page_Globalsetting.setLanguage(index) }
            onBackgroundToggled: _Page_Globalsetting.toggleBackground()
            onSizePicked: function (index) { _Page_Globalsetting.setSizeIndex(index) }
            onSwatchPicked: function (index) { _Page_Globalsetting.selectSwatch(index) }
            onSpectrumPicked: function (r, g, b) { _Page_Globalsetting.setColor(1, r, g, b) }
            onFieldsLeft: _Page_Globalsetting.commitFields()
            onBrightnessPicked: function (index) { _Page_Globalsetting.setBrightness(index) }
            onResetClicked: _Page_Globalsetting.resetApconfig()
            onApplyClicked: _Page_Globalsetting.apply()
        }
    }
}
