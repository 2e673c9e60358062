import QtQuick
import ".."

// A label that keeps to the width it is given, in every language: a text too
// long for it is set smaller, down to floorPixelSize, and only then cut; a
// cut text shows whole in a hint while the pointer is over it.
Text {
    id: _FitText

    // Below this a label stops getting smaller and is cut instead.
    property int floorPixelSize: Math.min(9, font.pixelSize)
    readonly property bool hintShown: truncated && hover.hovered

    fontSizeMode: Text.HorizontalFit
    minimumPixelSize: floorPixelSize
    elide: Text.ElideRight

    HoverHandler {
        id: hover
        enabled: _FitText.truncated
    }

    Rectangle {
        objectName: "fitHint"
        visible: _FitText.hintShown
        z: 100
        x: Math.round((_FitText.width - width) / 2)
        y: _FitText.height + 2
        width: hintText.implicitWidth + 10
        height: hintText.implicitHeight + 6
        color: "#F0101318"
        border.color: Qt.rgba(_FitText.color.r, _FitText.color.g, _FitText.color.b, 0.6)

        Text {
            id: hintText
            anchors.centerIn: parent
            text: _FitText.text
            font.family: _FitText.font.family
            font.pixelSize: _FitText.font.pixelSize
            font.bold: _FitText.font.bold
            color: Qt.rgba(_FitText.color.r, _FitText.color.g, _FitText.color.b, 1)
        }
    }
}
