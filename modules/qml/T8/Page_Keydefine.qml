import QtQuick

// Key assignment page (page 0).
Item {
    id: _Page_Keydefine
    width: 759
    height: 442

    // The page's content comes with the key assignment work; until then these
    // entry points do nothing.
    function initUI(isFirst, hw) { }
    function translateStrings() { }
    function refreshMacroFiles() { }
    function keyCodeToUI(code, matrix) { }
    function reset() { }
    function apply() { }
}
