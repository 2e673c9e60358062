import QtQuick

// Root scene: entry points for the native side, opening and closing scripts,
// window dragging and the busy protection. The pages live in the model scene.
Item {
    id: mainIten
    width: 1000
    height: 600
    visible: false
    clip: true

    // Global look shared by every page and control.
    property int globalSetting_size: 11
    property color globalSetting_color: "#FF00FFFF"
    property color globalSetting_color_enable: "#FFAAAAAA"
    property color globalSetting_color_disable: "#80FFFFFF"
    property int animation_speed: 800
    property var globalSetting_stringList: []
    property string globalSetting_fontFamily: "Arial"
    property int skin_No: 1
    property bool isCustomBackground: false
    property url sourceCustomBackground: ""
    property bool isMainBackground: true
    property bool isTw: false

    signal msg_KB(bool isDown, int usbCode)

    // ---- entry points called by the native side ----

    function setProtectUI(interval) {
        busyIndicator.visible = true
        ui_View.setEnabled(false)
        var ms = Number(interval)
        if (protectTimer.running && protectTimer.interval === ms)
            return
        protectTimer.interval = ms
        protectTimer.restart()
    }

    function initUI() {
    }

    function zzzMorvel() {
    }

    function run() {
        endScript.stop()
        startScript.restart()
    }

    function close() {
        startScript.stop()
        endScript.restart()
    }

    function detectKeyboard(isDown, usbCode) {
        msg_KB(isDown, usbCode)
    }

    function detectMouse(isDown, buttonCode, x, y) {
    }

    // ---- scene ----

    MouseArea {
        id: dragArea
        anchors.fill: parent
        property real pressX: 0
        property real pressY: 0
        onPressed: function (mouse) {
            pressX = mouse.x
            pressY = mouse.y
        }
        onPositionChanged: function (mouse) {
            if (!pressed)
                return
            ui_Ctl.onXChanged(Math.round(mouse.x - pressX))
            ui_Ctl.onYChanged(Math.round(mouse.y - pressY))
        }
    }

    Item {
        id: environment
        anchors.fill: parent
        opacity: 0

        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            radius: 14
            border.color: "#5500FFFF"
            border.width: 1
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#F0171A22" }
                GradientStop { position: 0.55; color: "#F00D0F14" }
                GradientStop { position: 1.0; color: "#F0090A0E" }
            }
        }
        Rectangle {
            x: 171; y: 96; width: 759; height: 442
            radius: 8
            color: "#30000000"
            border.color: "#2200FFFF"
        }
    }

    Image {
        id: logo
        anchors.horizontalCenter: parent.horizontalCenter
        y: 270
        opacity: 0
        source: "file:modules/img/skin" + skin_No + "/frame/web_0.png"
        Text {
            visible: logo.status !== Image.Ready
            anchors.horizontalCenter: parent.horizontalCenter
            text: "KORVAN"
            font.family: globalSetting_fontFamily
            font.pixelSize: 34
            font.bold: true
            font.letterSpacing: 8
            color: globalSetting_color
        }
    }

    Item {
        id: upItem
        objectName: "upItem"
        width: parent.width
        height: 60
        y: -600
        property bool isGlobalSettingSelect: false

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 22
            y: 18
            spacing: 6

            Repeater {
                model: [{ name: "minimize", glyph: "\u2013" }, { name: "close", glyph: "\u2715" }]
                delegate: Rectangle {
                    objectName: "btn_" + modelData.name
                    width: 30; height: 24; radius: 4
                    color: area.containsMouse ? (modelData.name === "close" ? "#A0C0392B" : "#40FFFFFF") : "transparent"
                    border.color: globalSetting_color_enable
                    Text {
                        anchors.centerIn: parent
                        text: modelData.glyph
                        color: area.containsMouse ? globalSetting_color : globalSetting_color_enable
                        font.pixelSize: 13
                    }
                    MouseArea {
                        id: area
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: modelData.name === "close" ? mainIten.close() : ui_Ctl.onMinimize()
                    }
                }
            }
        }
    }

    Item {
        id: downItem
        width: parent.width
        height: 50
        y: 600
    }

    // ---- busy protection ----

    Text {
        id: busyIndicator
        objectName: "busyIndicator"
        anchors.centerIn: parent
        z: 99
        visible: false
        text: "LOADING ......"
        font.bold: true
        font.family: globalSetting_fontFamily
        font.pixelSize: globalSetting_size
        color: globalSetting_color
        SequentialAnimation on opacity {
            running: busyIndicator.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1.0; to: 0.2; duration: 400 }
            NumberAnimation { from: 0.2; to: 1.0; duration: 400 }
        }
    }

    Timer {
        id: protectTimer
        objectName: "protectTimer"
        interval: 1000
        repeat: false
        // Only the count running out ends the protection; a restart does not.
        onTriggered: {
            ui_View.setEnabled(true)
            busyIndicator.visible = false
        }
    }

    // ---- opening and closing ----

    SequentialAnimation {
        id: startScript
        ScriptAction {
            script: {
                ui_View.playMedia_Index(1)
                mainIten.height = 600
                mainIten.visible = true
            }
        }
        ParallelAnimation {
            SequentialAnimation {
                NumberAnimation { target: logo; property: "opacity"; from: 0; to: 1; duration: animation_speed; easing.type: Easing.InCirc }
                NumberAnimation { target: logo; property: "y"; from: 270; to: 4; duration: animation_speed * 1.5; easing.type: Easing.OutExpo }
            }
            NumberAnimation { target: environment; property: "opacity"; from: 0; to: 1; duration: animation_speed; easing.type: Easing.OutCirc }
        }
        ParallelAnimation {
            NumberAnimation { target: upItem; property: "y"; from: -600; to: 0; duration: animation_speed; easing.type: Easing.OutElastic }
            NumberAnimation { target: downItem; property: "y"; from: 600; to: 600 - downItem.height; duration: animation_speed; easing.type: Easing.OutElastic }
        }
    }

    SequentialAnimation {
        id: endScript
        NumberAnimation { target: mainIten; property: "height"; from: 600; to: 0; duration: animation_speed; easing.type: Easing.InOutCubic }
        ScriptAction { script: ui_Ctl.onClose() }
    }
}
