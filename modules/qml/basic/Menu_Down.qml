import QtQuick
import ".."
import "../common"

// Bottom bar: "ALL RESET" and "ALL SAVE" over every page.
Item {
    id: _Menu_Down
    width: 1000
    height: 56

    signal btnTotalResetClicked
    signal btnTotalKeyApplyClicked
    signal btnTotalLedApplyClicked
    signal btnTotalBlgApplyClicked
    // The scene stays locked this long while the keyboard works.
    signal protectRequested(int interval)

    // Its pictures follow Look.skinNo; kept for the root's skin change.
    function setSkin() { }

    function totalReset() {
        protectRequested(800)
        btnTotalResetClicked()
    }

    // Colour page, then backlighting, then keys, with nothing else between
    // them on the wire.
    function totalSave() {
        protectRequested(2000)
        ui_Ctl.runAsOneOperation(function () {
            btnTotalLedApplyClicked()
            btnTotalBlgApplyClicked()
            btnTotalKeyApplyClicked()
        })
    }

    Image {
        source: Look.skinPath + "list_dn/listDnContainer.png"
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 70
        anchors.verticalCenter: parent.verticalCenter
        spacing: 16

        Repeater {
            model: [{ name: "btnAllReset", label: 113 }, { name: "btnAllSave", label: 114 }]
            delegate: Button_2state {
                id: totalButton
                required property var modelData
                objectName: modelData.name
                Accessible.name: Texts.text(modelData.label)
                source0: Look.skinPath + "list_fn/listFnBtn_0.png"
                source1: Look.skinPath + "list_fn/listFnBtn_1.png"
                onClicked: modelData.label === 113 ? _Menu_Down.totalReset() : _Menu_Down.totalSave()
                FitText {
                    anchors.fill: parent
                    // Clear of the chevron the hovered picture draws at its right.
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Texts.text(totalButton.modelData.label)
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize + 1
                    font.bold: true
                    color: totalButton.mouse.containsMouse ? Look.textColor
                                                           : Look.textColorEnable
                }
            }
        }
    }
}
