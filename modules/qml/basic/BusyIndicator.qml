import QtQuick
import ".."

// "LOADING ......", pulsing while the view is protected.
Text {
    id: _BusyIndicator
    text: "LOADING ......"
    font.bold: true
    font.family: Look.fontFamily
    font.pixelSize: Look.textSize
    color: Look.textColor
    style: Text.Outline
    styleColor: "#C0000000"

    SequentialAnimation on opacity {
        running: _BusyIndicator.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
    }
}
