import QtQuick

// Backlighting page (page 3).
Item {
    id: _Page_BackLighting
    width: 759
    height: 442

    // The page's content comes with the lighting work; until then these entry
    // points do nothing.
    function initUI() { }
    function syncColor() { }
    function pageReset() { }
    function pageApply() { }
    function translateStrings() { }
}
