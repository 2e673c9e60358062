pragma Singleton
import QtQuick
import "common"

// What is open over the pages, for Esc to close: the list whose slide is
// down (one at a time; opening another replaces it).
QtObject {
    property ListSlide openSlide: null
}
