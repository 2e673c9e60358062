import QtQuick
import ".."

// The window's background: the user's picture, or the skin's main background
// while no page is open and its page background otherwise, under the frame.
Item {
    id: _Environment
    width: 1000
    height: 600

    // No page is open: the skin's main background shows.
    property bool isMainBackground: false

    Image {
        anchors.fill: parent
        source: Look.isCustomBackground ? Look.backgroundUrl
              : Look.skinPath + (_Environment.isMainBackground ? "background_main.png" : "background.png")
        fillMode: Look.isCustomBackground ? Image.PreserveAspectCrop : Image.Stretch
        asynchronous: Look.isCustomBackground
    }
    Image {
        source: Look.skinPath + "frame/frameBackground.png"
    }
}
