import QtQuick
import ".."

// A page's Reset and Apply in their frame, with the count of edits not
// applied yet on the corner of Apply. The page names the buttons (tests and
// the probe find them by name) and says what a click does.
Item {
    id: bar

    property string resetName
    property string applyName
    property string badgeName
    property int pendingCount: 0
    property bool buttonsEnabled: true
    // How far each button sits in from its side of the frame.
    property int inset: 17
    // The buttons carry pictures only: some pages name the one under the
    // pointer beside the frame.
    property bool hoverNames: false

    readonly property alias resetButton: resetButton
    readonly property alias applyButton: applyButton
    readonly property alias badge: badge

    signal resetClicked
    signal applyClicked

    width: 90
    height: 40

    Image {
        source: Look.skinPath + "common/fram_2btn.png"
        smooth: false
    }
    Button_2state {
        id: resetButton
        objectName: bar.resetName
        Accessible.name: Texts.text(77)
        x: bar.inset
        y: 9
        width: 22
        height: 22
        enabled: bar.buttonsEnabled
        source0: Look.skinPath + "common/reset_0.png"
        source1: Look.skinPath + "common/reset_1.png"
        onClicked: bar.resetClicked()
    }
    Button_2state {
        id: applyButton
        objectName: bar.applyName
        Accessible.name: Texts.text(107)
        x: bar.width - bar.inset - width
        y: 9
        width: 22
        height: 22
        enabled: bar.buttonsEnabled
        source0: Look.skinPath + "common/apply_0.png"
        source1: Look.skinPath + "common/apply_1.png"
        onClicked: bar.applyClicked()
    }
    PendingBadge {
        id: badge
        objectName: bar.badgeName
        x: applyButton.x + applyButton.width - 9
        y: applyButton.y - 9
        count: bar.pendingCount
    }
    Text {
        anchors.right: parent.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: bar.hoverNames && (resetButton.mouse.containsMouse || applyButton.mouse.containsMouse)
        text: resetButton.mouse.containsMouse ? Texts.text(77) : Texts.text(107)
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
        font.bold: true
        color: Look.textColor
    }
}
