import QtQuick

// Macro page (page 1).
Item {
    id: _Page_Macro
    width: 759
    height: 442

    // The page's content comes with the macro work; until then these entry
    // points do nothing.
    function initUI() { }
    function translateStrings() { }
    function detectKeyboard(isDown, usbCode) { }
}
