pragma Singleton
import QtQuick
import "basic/BuiltinStrings.js" as Builtin

// The look every part of the scene shares: skin, text colours, size and
// brightness, font, animation length and background. The settings page sets
// these; the root forwards them under its own names for the native side.
QtObject {
    id: look

    // The look the program starts with, before the settings file is read,
    // held here only: the settings page starts from it and reset() returns
    // to it. The idle and disabled text colours are the skin's own.
    readonly property int defaultSkinNo: 1
    readonly property int defaultTextSize: 11
    readonly property color defaultTextColor: stockTextColor
    readonly property int defaultTextBrightness: 255
    // The built-in table's entry 0, as a language pack names its family.
    readonly property string defaultFontFamily: Builtin.table[0]
    readonly property int defaultAnimationSpeed: 800

    property int skinNo: defaultSkinNo
    // Where the skin's pictures live, relative to the working directory.
    readonly property string skinPath: "file:modules/img/skin" + skinNo + "/"

    property int textSize: defaultTextSize

    // The skin's own text colours, chosen from its pictures' palette so that
    // each keeps 4.5:1 on the skin's panels, bars and lit buttons (dimmed text
    // 3:1). The stock text colour, the first swatch as shipped, stands for
    // the skin's accent: cyan text belongs to skin 1, amber to skin 2.
    readonly property color stockTextColor: "#FF00FFFF"
    readonly property color skinTextColor: skinNo === 2 ? "#FFFFB84D" : "#FF00FFFF"
    readonly property color skinIdleColor: skinNo === 2 ? "#FFCDC1B6" : "#FFBFCAD7"
    // A part that is not usable is drawn this faint: its texts keep 3:1.
    readonly property real disabledOpacity: 0.5
    readonly property color skinDisableColor: "#B0FFFFFF"

    // The colour a chosen text colour is drawn in: the stock colour follows
    // the skin, any other is the user's own; the alpha (brightness) stays.
    function shownTextColor(c) {
        if (Qt.colorEqual(Qt.rgba(c.r, c.g, c.b, 1), stockTextColor))
            return Qt.rgba(skinTextColor.r, skinTextColor.g, skinTextColor.b, c.a)
        return c
    }

    property color textColor: shownTextColor(defaultTextColor)
    property color textColorEnable: skinIdleColor
    property color textColorDisable: skinDisableColor
    // The text colour's alpha, 45 to 255.
    property int textBrightness: defaultTextBrightness
    property string fontFamily: defaultFontFamily

    property int animationSpeed: defaultAnimationSpeed

    property bool isCustomBackground: false
    property url backgroundUrl: ""

    // Back to the first look, the colours following the skin again.
    function reset() {
        skinNo = defaultSkinNo
        textSize = defaultTextSize
        textColor = Qt.binding(function () { return look.shownTextColor(look.defaultTextColor) })
        textColorEnable = Qt.binding(function () { return look.skinIdleColor })
        textColorDisable = Qt.binding(function () { return look.skinDisableColor })
        textBrightness = defaultTextBrightness
        fontFamily = defaultFontFamily
        animationSpeed = defaultAnimationSpeed
        isCustomBackground = false
        backgroundUrl = ""
    }
}
