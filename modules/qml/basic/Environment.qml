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
    readonly property bool loading: background.status === Image.Loading || frameTop.status === Image.Loading
                                    || frameBottom.status === Image.Loading || frameLeft.status === Image.Loading
                                    || frameRight.status === Image.Loading

    // The frame's picture is clear between its bars and its one-pixel sides.
    // Drawn as those four pieces of one picture, it is not drawn again where
    // the pages redraw most, as under the lighting preview's legends. Each
    // piece reaches a pixel into the clear part, where a scaled picture's
    // edge still fades out.
    component FramePiece: Item {
        id: piece
        readonly property alias status: picture.status
        property alias asynchronous: picture.asynchronous
        clip: true
        Image {
            id: picture
            x: -piece.x
            y: -piece.y
            source: Look.skinPath + "frame/frameBackground.png"
        }
    }

    Image {
        id: background
        anchors.fill: parent
        source: Look.isCustomBackground ? Look.backgroundUrl
              : Look.skinPath + (_Environment.isMainBackground ? "background_main.png" : "background.png")
        fillMode: Look.isCustomBackground ? Image.PreserveAspectCrop : Image.Stretch
        asynchronous: Look.isCustomBackground || _Environment.loadAside
    }
    FramePiece { id: frameTop; width: 1000; height: 41; asynchronous: _Environment.loadAside }
    FramePiece { id: frameBottom; y: 543; width: 1000; height: 57; asynchronous: _Environment.loadAside }
    FramePiece { id: frameLeft; y: 41; width: 2; height: 502; asynchronous: _Environment.loadAside }
    FramePiece { id: frameRight; x: 998; y: 41; width: 2; height: 502; asynchronous: _Environment.loadAside }
}
