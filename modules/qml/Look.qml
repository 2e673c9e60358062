pragma Singleton
import QtQuick

// The look every part of the scene shares: skin, text colours, size and
// brightness, font, animation length and background. The settings page sets
// these; the root forwards them under its own names for the native side.
QtObject {
    property int skinNo: 1
    // Where the skin's pictures live, relative to the working directory.
    readonly property string skinPath: "file:modules/img/skin" + skinNo + "/"

    property int textSize: 11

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

    property color textColor: "#FF00FFFF"
    property color textColorEnable: "#FFAAAAAA"
    property color textColorDisable: "#80FFFFFF"
    // The text colour's alpha, 45 to 255.
    property int textBrightness: 255
    property string fontFamily: "Arial"

    property int animationSpeed: 800

    property bool isCustomBackground: false
    property url backgroundUrl: ""
}
