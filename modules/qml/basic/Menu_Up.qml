import QtQuick
import ".."
import "../common"

// Top bar: settings on the left, minimize and close on the right.
Item {
    id: _Menu_Up
    width: 1000
    height: 40

    property bool isGlobalSettingSelect: false

    signal btnClicked(int btnIndex)

    Image {
        source: Look.skinPath + "list_up/listUpContainer.png"
    }

    Image {
        id: settingButton
        objectName: "btnSetting"
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        source: Look.skinPath + "list_up/applicationSetting_"
                + (settingArea.containsMouse || _Menu_Up.isGlobalSettingSelect ? "1" : "0") + ".png"
        function activate() {
            ui_View.playMedia_Index(2)
            _Menu_Up.btnClicked(0)
        }
        activeFocusOnTab: true
        Accessible.role: Accessible.Button
        Accessible.ignored: !visible
        Accessible.name: Texts.status("a11ySettings", "Settings")
        Accessible.checkable: true
        Accessible.checked: _Menu_Up.isGlobalSettingSelect
        Accessible.onPressAction: activate()
        Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { activate() }) }
        FocusRing { }
        MouseArea {
            id: settingArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: {
                ui_View.playMedia_Index(2)
                _Menu_Up.btnClicked(0)
            }
        }
    }

    // What opens from the gear (the settings panel): declared here, it comes
    // between the gear and minimise in Tab order, before what it covers.
    default property alias overlays: overlaySlot.data
    Item { id: overlaySlot }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Button_2state {
            objectName: "btnMinimize"
            Accessible.name: Texts.status("a11yMinimize", "Minimise")
            source0: Look.skinPath + "list_up/applicationMinimize_0.png"
            source1: Look.skinPath + "list_up/applicationMinimize_1.png"
            onClicked: _Menu_Up.btnClicked(1)
        }
        Button_2state {
            objectName: "btnClose"
            Accessible.name: Texts.status("aboutClose", "Close")
            source0: Look.skinPath + "list_up/applicationClose_0.png"
            source1: Look.skinPath + "list_up/applicationClose_1.png"
            onClicked: _Menu_Up.btnClicked(2)
        }
    }
}
