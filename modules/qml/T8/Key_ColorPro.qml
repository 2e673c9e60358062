import QtQuick
import ".."

// A lighting key that can be painted: the selection frame shows while the key
// is selected or under the pointer or the dragged rectangle.
Key_Color {
    id: _Key_ColorPro

    property bool isSelect: false
    property bool isFrame: false

    Image {
        visible: _Key_ColorPro.isSelect || _Key_ColorPro.isFrame
        source: _Key_ColorPro.keyType > 0
                ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + _Key_ColorPro.keyType + "-1.png" : ""
    }
}
