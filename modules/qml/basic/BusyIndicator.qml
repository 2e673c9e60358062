import QtQuick
import ".."

// "LOADING ......", pulsing on a dark plate in the middle of the window while
// the view is protected: legible over any page and in both skins.
Rectangle {
    id: _BusyIndicator
    width: label.implicitWidth + 48
    height: label.implicitHeight + 24
    radius: 6
    color: "#D0101418"
    border.width: 1
    border.color: Look.textColor

    Text {
        id: label
        anchors.centerIn: parent
        text: Texts.status("busyLoading", "LOADING") + " ......"
        font.bold: true
        font.family: Look.fontFamily
        font.pixelSize: Math.max(18, Look.textSize * 2)
        color: Look.textColor

        SequentialAnimation on opacity {
            running: _BusyIndicator.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.35; duration: 400 }
            NumberAnimation { from: 0.35; to: 1.0; duration: 400 }
        }
    }
}
