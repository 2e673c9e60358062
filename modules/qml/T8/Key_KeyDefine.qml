import QtQuick
import ".."

// One key of the key assignment picture: its cap, its name and the selection
// frame. Pointer handling is reported to the picture (`board`), which owns
// selection and dragging.
Item {
    id: _Key_KeyDefine

    property var board: null
    property int matrix: -1
    property int keyType: 0
    property string name: ""
    property int keyCode: 0
    property int keyCode_Default: 0
    readonly property bool isDefault: keyCode === keyCode_Default
    readonly property bool isSelect: board !== null && matrix === board.curKeyMatrix
    readonly property bool isHover: area.containsMouse

    // Cap sizes of the shapes, used until the skin's picture is loaded.
    readonly property var shapeSizes: [[0, 0], [30, 30], [38, 30], [46, 30], [54, 30], [62, 30],
                                       [70, 30], [86, 30], [198, 30], [30, 62]]

    function shapeSize(i) {
        return (keyType > 0 && keyType < shapeSizes.length) ? shapeSizes[keyType][i] : 0
    }

    Accessible.role: Accessible.Button
    Accessible.ignored: !visible
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: isSelect
    Accessible.onPressAction: if (board && enabled) board.keyClicked(matrix)

    width: cap.status === Image.Ready ? cap.implicitWidth : shapeSize(0)
    height: cap.status === Image.Ready ? cap.implicitHeight : shapeSize(1)
    visible: keyType > 0

    Image {
        id: cap
        source: _Key_KeyDefine.keyType > 0
                ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + _Key_KeyDefine.keyType + "-0.png" : ""
        smooth: false
        opacity: _Key_KeyDefine.enabled ? 1.0 : 0.45
    }

    Text {
        objectName: "label"
        anchors.fill: parent
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: _Key_KeyDefine.name
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize - 2
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 9
        color: !_Key_KeyDefine.enabled ? Look.textColorDisable
             : (_Key_KeyDefine.isDefault ? Look.textColorEnable : Look.textColor)
    }

    Image {
        id: frame
        objectName: "frame"
        source: _Key_KeyDefine.keyType > 0
                ? "file:modules/img/skin" + Look.skinNo + "/model_kb/k" + _Key_KeyDefine.keyType + "-1.png" : ""
        smooth: false
        opacity: (_Key_KeyDefine.isHover || _Key_KeyDefine.isSelect) ? 1.0 : (_Key_KeyDefine.isDefault ? 0.0 : 0.5)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onPressed: function (mouse) {
            if (_Key_KeyDefine.board)
                _Key_KeyDefine.board.beginDrag(_Key_KeyDefine, mapToItem(_Key_KeyDefine.board, mouse.x, mouse.y))
        }
        onPositionChanged: function (mouse) {
            if (pressed && _Key_KeyDefine.board)
                _Key_KeyDefine.board.moveDrag(mapToItem(_Key_KeyDefine.board, mouse.x, mouse.y))
        }
        onReleased: function (mouse) {
            var inside = mouse.x >= 0 && mouse.y >= 0 && mouse.x <= width && mouse.y <= height
            if (_Key_KeyDefine.board)
                _Key_KeyDefine.board.endDrag(_Key_KeyDefine, mapToItem(_Key_KeyDefine.board, mouse.x, mouse.y), inside)
        }
        onCanceled: {
            if (_Key_KeyDefine.board)
                _Key_KeyDefine.board.cancelDrag()
        }
    }
}
