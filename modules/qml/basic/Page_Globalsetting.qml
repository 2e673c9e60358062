import QtQuick
import "BuiltinStrings.js" as Strings

// Application settings panel: the look of the whole interface.
Item {
    id: _Page_Globalsetting
    width: 340
    height: 420

    property int _Size: 11
    property color _Color: "#FF00FFFF"
    property color _ColorEnable: "#FFAAAAAA"
    property color _ColorDisable: "#80FFFFFF"
    property int _AnimationSpeed: 800
    property int skin_No: 1
    property bool isCustomBackground: false
    property string _FontFamily: "Arial"
    property var _StringList: Strings.table
    property string _Url: ""
    property string _BackgroundUrl: ""

    // The panel's content comes with the settings work.
    function initUI() { }
    function initLanguage() { }
    function setLanguage(uiIndex) { }
    function translateStrings() { }
    function resetApconfig() { }
}
