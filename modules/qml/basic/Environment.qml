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
    readonly property bool loading: backgroundTop.status === Image.Loading || backgroundBottom.status === Image.Loading
                                    || frameTop.status === Image.Loading || frameBottom.status === Image.Loading
                                    || frameLeft.status === Image.Loading || frameRight.status === Image.Loading

    // Both pictures are drawn as pieces of themselves, each piece clipping
    // one picture, so the bands the lighting preview redraws many times a
    // second cost less:
    // - the background as its top and bottom half. Qt's raster engine hands
    //   a fill of 96 lines or more to its thread pool; the preview's bands add
    //   up to about that, and for so little the wake-ups cost more than they
    //   share. Each half draws its own bands itself.
    // - the frame as its two bars and its one-pixel sides: it is clear in
    //   between. Each piece reaches a pixel into the clear part, where a
    //   scaled picture's edge still fades out.
    component Piece: Item {
        id: piece
        readonly property alias status: picture.status
        property alias source: picture.source
        property alias fillMode: picture.fillMode
        property alias asynchronous: picture.asynchronous
        property alias pictureWidth: picture.width
        property alias pictureHeight: picture.height
        clip: true
        Image {
            id: picture
            x: -piece.x
            y: -piece.y
        }
    }

    readonly property url backgroundSource: Look.isCustomBackground ? Look.backgroundUrl
        : Look.skinPath + (isMainBackground ? "background_main.png" : "background.png")
    readonly property int backgroundFill: Look.isCustomBackground ? Image.PreserveAspectCrop : Image.Stretch
    readonly property bool backgroundAside: Look.isCustomBackground || loadAside
    component BackgroundPiece: Piece {
        width: 1000
        height: 300
        pictureWidth: 1000
        pictureHeight: 600
    }
    BackgroundPiece {
        id: backgroundTop
        source: _Environment.backgroundSource
        fillMode: _Environment.backgroundFill
        asynchronous: _Environment.backgroundAside
    }
    BackgroundPiece {
        id: backgroundBottom
        y: 300
        source: _Environment.backgroundSource
        fillMode: _Environment.backgroundFill
        asynchronous: _Environment.backgroundAside
    }

    readonly property url frameSource: Look.skinPath + "frame/frameBackground.png"
    Piece { id: frameTop; width: 1000; height: 41; source: _Environment.frameSource; asynchronous: _Environment.loadAside }
    Piece { id: frameBottom; y: 543; width: 1000; height: 57; source: _Environment.frameSource; asynchronous: _Environment.loadAside }
    Piece { id: frameLeft; y: 41; width: 2; height: 502; source: _Environment.frameSource; asynchronous: _Environment.loadAside }
    Piece { id: frameRight; x: 998; y: 41; width: 2; height: 502; source: _Environment.frameSource; asynchronous: _Environment.loadAside }
}
