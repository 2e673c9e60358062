import QtQuick

// "LOADING ......", pulsing while the view is protected.
Text {
    id: _BusyIndicator
    text: "LOADING ......"
    font.bold: true
    font.family: mainIten.globalSetting_fontFamily
    font.pixelSize: mainIten.globalSetting_size
    color: mainIten.globalSetting_color
    style: Text.Outline
    styleColor: "#C0000000"

    SequentialAnimation on opacity {
        running: _BusyIndicator.visible
        loops: Animation.Infinite
        NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
        NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
    }
}
