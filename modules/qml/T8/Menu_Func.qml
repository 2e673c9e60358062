pragma ComponentBehavior: Bound
import QtQuick
import ".."
import "../common"

// The function menu: one entry per page. Clicking the current entry closes
// its page; clicking another opens that one.
Item {
    id: _Menu_Func
    width: 150
    height: column.height

    property int currentIndex: 0
    // Icons follow the skin chosen at the last setSkin().
    property int iconSkin: 1
    // The table's entries 74, 75, 76, 86, as of the last translation.
    property var labels: [Texts.text(74), Texts.text(75), Texts.text(76), Texts.text(86)]
    readonly property var icons: ["fnKeydefine", "fnMacro", "fnColor", "fnColor"]

    signal indexChanged_btn(int currentIndex)

    function setSkin() {
        iconSkin = Look.skinNo
    }

    function translateStrings() {
        labels = [Texts.text(74), Texts.text(75), Texts.text(76), Texts.text(86)]
    }

    function select(index) {
        currentIndex = index === currentIndex ? -1 : index
        indexChanged_btn(currentIndex)
    }

    Column {
        id: column
        spacing: 10

        Repeater {
            id: entryRepeater
            model: 4
            delegate: Item {
                id: entry
                required property int index
                objectName: "fnEntry" + index
                width: 150
                height: 37
                readonly property bool isCurrent: _Menu_Func.currentIndex === index
                // Keyboard: Enter, Return or Space as a click; Up and Down to the neighbours.
                activeFocusOnTab: true
                Accessible.role: Accessible.PageTab
                Accessible.ignored: !visible
                Accessible.name: _Menu_Func.labels[index]
                Accessible.checkable: true
                Accessible.checked: isCurrent
                Accessible.onPressAction: _Menu_Func.select(index)
                Keys.onPressed: function (event) {
                    if (KeyFocus.stepAlong(event, entryRepeater, entry.index))
                        return
                    if (KeyFocus.isPress(event)) {
                        event.accepted = true
                        _Menu_Func.select(entry.index)
                    }
                }
                FocusRing { }

                Image {
                    source: Look.skinPath + "list_fn/listFnBtn_" + (area.containsMouse ? "1" : "0") + ".png"
                }
                Image {
                    id: icon
                    objectName: "fnIcon"
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    source: "file:modules/img/skin" + _Menu_Func.iconSkin + "/list_fn/"
                            + _Menu_Func.icons[entry.index] + (entry.isCurrent ? "_1.png" : "_0.png")
                }
                FitText {
                    anchors.left: icon.right
                    anchors.leftMargin: 10
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    text: _Menu_Func.labels[entry.index]
                    // Long labels shrink a little before they are cut.
                    minimumPixelSize: Look.textSize - 1
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize + 1
                    font.bold: true
                    color: entry.isCurrent || area.containsMouse ? Look.textColor
                                                                 : Look.textColorEnable
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: _Menu_Func.select(entry.index)
                }
            }
        }
    }
}
