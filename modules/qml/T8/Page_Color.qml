import QtQuick

// Colour page (page 2) with the lighting preview.
Item {
    id: _Page_Color
    width: 759
    height: 442

    // The page's content comes with the lighting work; until then these entry
    // points do nothing.
    function initUI(isFirst, hw) { }
    function playEffect(isOn) { }
    function translateStrings() { }
    function reset() { }
    function apply() { }
}
