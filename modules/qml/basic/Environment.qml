import QtQuick

// The window's background: the user's picture, or the skin's main background
// while no page is open and its page background otherwise, under the frame.
Item {
    id: _Environment
    width: 1000
    height: 600

    Image {
        anchors.fill: parent
        source: mainIten.isCustomBackground ? mainIten.sourceCustomBackground
              : mainIten.skinPath + (mainIten.isMainBackground ? "background_main.png" : "background.png")
        fillMode: mainIten.isCustomBackground ? Image.PreserveAspectCrop : Image.Stretch
        asynchronous: mainIten.isCustomBackground
    }
    Image {
        source: mainIten.skinPath + "frame/frameBackground.png"
    }
}
