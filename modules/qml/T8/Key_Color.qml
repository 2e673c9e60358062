import QtQuick
import ".."

// One key of the lighting picture: its cap. Its legend is drawn, in the
// preview's colour, by the picture's legend layer, and its per-tick values
// live in the preview engine, so a key carries no per-tick state here.
Item {
    id: _Key_Color

    property int matrix: -1
    property int swId: -1          // creation number
    property int keyType: 0        // cap shape, 0 without a picture
    property string name: ""
    property int posYId: -1        // row number once the rows are built
    // The cap's picture, which the picture's cap layer draws; the key takes
    // only its size from it.
    readonly property url capSource: cap.status === Image.Ready ? cap.source : ""
    readonly property real x0: x + width / 2
    readonly property real y0: y + height / 2

    // Cap sizes of the shapes, for a picture that is missing.
    readonly property var shapeSizes: [[30, 30], [30, 30], [38, 30], [46, 30], [54, 30], [62, 30],
                                       [70, 30], [86, 30], [198, 30], [30, 62]]
    readonly property var shapeSize: shapeSizes[(keyType >= 0 && keyType < shapeSizes.length) ? keyType : 0]

    Accessible.role: Accessible.Graphic
    Accessible.ignored: !visible
    Accessible.name: name

    width: cap.status === Image.Ready ? cap.implicitWidth : shapeSize[0]
    height: cap.status === Image.Ready ? cap.implicitHeight : shapeSize[1]

    Image {
        id: cap
        visible: false
        source: _Key_Color.keyType > 0
                ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + _Key_Color.keyType + "-0.png" : ""
    }
}
