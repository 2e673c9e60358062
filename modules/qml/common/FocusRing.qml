import QtQuick
import ".."

// The keyboard focus mark: a frame in the skin's accent (the colour of its
// pictures' highlight frames) around `target` while it has the focus and the
// focus came from the keyboard.
Rectangle {
    property Item target: parent
    property bool shown: target !== null && target.activeFocus
    // How far out of the target the frame lies; inside where neighbours overlap.
    property int outset: 2

    x: (target === parent ? 0 : (target ? target.x : 0)) - outset
    y: (target === parent ? 0 : (target ? target.y : 0)) - outset
    width: target ? target.width + 2 * outset : 0
    height: target ? target.height + 2 * outset : 0
    z: 100
    visible: shown && KeyFocus.ringsShown
    color: "transparent"
    radius: 3
    border.width: 2
    border.color: Look.skinNo === 2 ? "#FFA31A" : "#00E5FF"
    Accessible.ignored: true
}
