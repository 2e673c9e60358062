import QtQuick
import ".."

// Three short steps over the whole window for a first start: where the
// pages are, where applying happens, how a key gets a new function. Each
// step frames the part of the window it speaks of.
Item {
    id: guide
    width: 1000
    height: 600
    visible: false

    property int step: 0
    readonly property int stepCount: 3
    // Done or Esc: it is not shown at start again.
    signal dismissed()

    // The parts framed, in window coordinates, per step.
    readonly property var frames: [
        [Qt.rect(4, 176, 158, 190), Qt.rect(910, 91, 86, 388)],
        [Qt.rect(774, 548, 162, 48), Qt.rect(787, 106, 98, 48)],
        [Qt.rect(190, 116, 570, 290), Qt.rect(186, 492, 130, 28)]
    ]

    function open() {
        step = 0
        visible = true
        forceActiveFocus()
    }

    function close() {
        if (!visible)
            return false
        visible = false
        dismissed()
        return true
    }

    function stepText(n) {
        if (n === 0)
            return Texts.status("guideStep1", "The pages are on the left: %1 gives keys new functions, %2 records "
                                  + "macros, %3 and %4 set the lighting. The profiles are on the right; the gear "
                                  + "opens the settings.",
                                  [Texts.text(74), Texts.text(75), Texts.text(76), Texts.text(86)])
        if (n === 1)
            return Texts.status("guideStep2", "Changes reach the keyboard when they are applied: ✓ on a page "
                                  + "applies that page, %1 applies every page. A number on ✓ counts the changes "
                                  + "not applied yet, and Ctrl+Z takes the last change back.", [Texts.text(114)])
        return Texts.status("guideStep3", "To give a key a new function: open %1 and turn on %2, click the key "
                              + "on the keyboard picture, choose its new function in the lists above it, then "
                              + "press ✓.", [Texts.text(74), Texts.text(79)])
    }

    Keys.onEscapePressed: close()
    Keys.onLeftPressed: if (step > 0) --step
    Keys.onRightPressed: if (step < stepCount - 1) ++step
    Keys.onReturnPressed: step < stepCount - 1 ? ++step : close()

    // Nothing under the guide takes a click while it is open.
    Rectangle {
        anchors.fill: parent
        color: "#B0000000"
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: function (w) { w.accepted = true } }
    }

    Repeater {
        model: guide.frames[guide.step]
        delegate: Rectangle {
            required property rect modelData
            x: modelData.x
            y: modelData.y
            width: modelData.width
            height: modelData.height
            color: "transparent"
            radius: 6
            border.color: "#ffc83d"
            border.width: 2
        }
    }

    Rectangle {
        id: card
        objectName: "guideCard"
        anchors.centerIn: parent
        width: 460
        height: column.implicitHeight + 32
        radius: 8
        color: "#f21a1d22"
        border.color: "#ffc83d"
        border.width: 1

        Column {
            id: column
            x: 20
            y: 16
            width: card.width - 40
            spacing: 12

            Text {
                width: parent.width
                text: Texts.status("guideTitle", "Getting started")
                wrapMode: Text.Wrap
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize + 5
                font.bold: true
                color: "#ffffff"
            }
            Text {
                objectName: "guideText"
                width: parent.width
                text: guide.stepText(guide.step)
                wrapMode: Text.Wrap
                lineHeight: 1.2
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize + 2
                color: "#e8e8e8"
            }
            Item {
                width: parent.width
                height: 30
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.status("guideStepOf", "%1 of %2", [guide.step + 1, guide.stepCount])
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize
                    color: "#c8c8c8"
                }
                Row {
                    anchors.right: parent.right
                    spacing: 8
                    // Out of the guide from any step; Done does it on the last.
                    GuideButton {
                        objectName: "guideSkip"
                        visible: guide.step < guide.stepCount - 1
                        label: Texts.status("guideSkip", "Skip")
                        onClicked: guide.close()
                    }
                    GuideButton {
                        objectName: "guideBack"
                        visible: guide.step > 0
                        label: Texts.status("guideBack", "Back")
                        onClicked: --guide.step
                    }
                    GuideButton {
                        objectName: "guideNext"
                        primary: true
                        label: guide.step < guide.stepCount - 1 ? Texts.status("guideNext", "Next")
                                                                 : Texts.status("guideDone", "Done")
                        onClicked: guide.step < guide.stepCount - 1 ? ++guide.step : guide.close()
                    }
                }
            }
        }
    }

    component GuideButton: Rectangle {
        id: button
        property string label
        property bool primary: false
        signal clicked()
        width: Math.max(80, caption.implicitWidth + 24)
        height: 30
        radius: 4
        color: primary ? (area.containsMouse ? "#ffd666" : "#ffc83d") : (area.containsMouse ? "#3a3f46" : "#2a2e34")
        border.color: "#ffc83d"
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        Accessible.name: label
        Text {
            id: caption
            anchors.centerIn: parent
            text: button.label
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize + 1
            font.bold: true
            color: button.primary ? "#1b1b1b" : "#ffffff"
        }
        MouseArea {
            id: area
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
}
