pragma Singleton
import QtQuick

// What is open over the pages, for Esc to close: the list whose slide is
// down (one at a time; opening another replaces it). An Item, not a
// ListSlide: that type reads this one, and a cycle of imports costs a
// warning at every start.
QtObject {
    property Item openSlide: null
}
