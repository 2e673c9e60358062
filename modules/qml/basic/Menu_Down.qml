import QtQuick
import "../common"
import "BuiltinStrings.js" as Strings

// Bottom bar: "ALL RESET" and "ALL SAVE" over every page.
Item {
    id: _Menu_Down
    width: 1000
    height: 56

    signal btnTotalResetClicked
    signal btnTotalKeyApplyClicked
    signal btnTotalLedApplyClicked
    signal btnTotalBlgApplyClicked

    // Its pictures follow skin_No; kept for the root's skin change.
    function setSkin() { }

    function totalReset() {
        mainIten.setProtectUI(800)
        btnTotalResetClicked()
    }

    // Colour page, then backlighting, then keys, with nothing else between
    // them on the wire.
    function totalSave() {
        mainIten.setProtectUI(2000)
        ui_View.runAsOneOperation(function () {
            btnTotalLedApplyClicked()
            btnTotalBlgApplyClicked()
            btnTotalKeyApplyClicked()
        })
    }

    Image {
        source: mainIten.skinPath + "list_dn/listDnContainer.png"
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
                objectName: modelData.name
                source0: mainIten.skinPath + "list_fn/listFnBtn_0.png"
                source1: mainIten.skinPath + "list_fn/listFnBtn_1.png"
                onClicked: modelData.label === 113 ? _Menu_Down.totalReset() : _Menu_Down.totalSave()
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 6
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    elide: Text.ElideRight
                    text: Strings.text(mainIten.globalSetting_stringList, modelData.label)
                    font.family: mainIten.globalSetting_fontFamily
                    font.pixelSize: mainIten.globalSetting_size + 1
                    font.bold: true
                    color: totalButton.mouse.containsMouse ? mainIten.globalSetting_color
                                                           : mainIten.globalSetting_color_enable
                }
            }
        }
    }
}
