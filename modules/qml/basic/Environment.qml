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
    // Until the opening starts, the pictures are decoded on the loader thread
    // while the rest of the scene is made; the opening waits for them. Later
    // changes load in place, so a page switch never shows the frame bare.
    property bool loadAside: true
    readonly property bool loading: background.status === Image.Loading || frame.status === Image.Loading

    Image {
        id: background
        anchors.fill: parent
        source: Look.isCustomBackground ? Look.backgroundUrl
              : Look.skinPath + (_Environment.isMainBackground ? "background_main.png" : "background.png")
        fillMode: Look.isCustomBackground ? Image.PreserveAspectCrop : Image.Stretch
        asynchronous: Look.isCustomBackground || _Environment.loadAside
    }
    Image {
        id: frame
        source: Look.skinPath + "frame/frameBackground.png"
        asynchronous: _Environment.loadAside
    }
}
