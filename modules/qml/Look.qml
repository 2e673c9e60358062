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
