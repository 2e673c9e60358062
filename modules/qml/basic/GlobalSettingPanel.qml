pragma ComponentBehavior: Bound
import QtQuick
import Korvan.Seam
import ".."
import "../common"

// The settings panel's controls. They show the values the page holds and
// tell it what was chosen; the page keeps the values and sets the look.
Item {
    id: view
    anchors.fill: parent

    readonly property int labelX: 24
    readonly property int controlX: 160
    readonly property int rowHeight: 23

    // What the controls show, bound by the page.
    property bool isSkinShow: true
    property bool isCustomBackground: false
    property int colorIndex: 0
    // The seven swatches as R, G, B bytes, as drawn.
    property var swatchColors: []
    property int pendingCount: 0
    property ListModel skinItems
    property ListModel soundItems
    property ListModel animationItems
    property ListModel languageItems

    signal skinPicked(int index)
    signal soundPicked(int index)
    signal animationPicked(int index)
    signal languagePicked(int index)
    signal backgroundToggled()
    signal sizePicked(int index)
    signal swatchPicked(int index)
    signal spectrumPicked(int r, int g, int b)
    // A colour field lost the focus: the page stores what the fields hold.
    signal fieldsLeft()
    signal brightnessPicked(int index)
    signal resetClicked()
    signal applyClicked()

    // Field editing ends by giving the focus to the page the panel sits on.
    function endEditing() { view.parent.forceActiveFocus() }
    // A click on a button or the page takes the focus off the fields first.
    function dropFieldFocus() {
        if (fieldR.input.activeFocus || fieldG.input.activeFocus || fieldB.input.activeFocus)
            endEditing()
    }

    Image {
        id: background
        // Decoded when the panel first shows, not at the start.
        source: visible ? Look.skinPath + "list_center/globalsettingBackground.png" : ""
    }
    Rectangle {
        // Until the skin's picture is there.
        visible: background.status !== Image.Ready
        anchors.fill: parent
        radius: 6
        color: "#F0101318"
        border.color: Qt.rgba(Look.textColorEnable.r, Look.textColorEnable.g, Look.textColorEnable.b, 0.35)
    }

    // The picture's header band carries the panel's name.
    FitText {
        objectName: "title"
        x: view.labelX
        width: aboutLink.x - x - 8
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: Texts.text(1)
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize + 2
        font.bold: true
        font.letterSpacing: 1
        color: Look.textColor
    }

    // The program's version, the keyboard's state and where the files are.
    TextLink {
        id: aboutLink
        objectName: "aboutLink"
        x: parent.width - view.labelX - width
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: Texts.status("trayAbout", "About")
        underlineOnHover: true
        onClicked: Seam.requestAbout()
    }

    // Profiles by application open over the panel.
    Loader {
        id: appProfilesLoader
        objectName: "appProfilesLoader"
        anchors.fill: parent
        z: 20
        active: false
        source: "AppProfilesSection.qml"
    }
    Connections {
        target: appProfilesLoader.item
        function onCloseRequested() { appProfilesLoader.active = false }
    }

    // A press on the page's free space ends field editing and still drags the window.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onPressed: function (mouse) {
            view.dropFieldFocus()
            mouse.accepted = false
        }
    }

    // The label column: one text per control, in the global font, size and
    // idle colour; each label is one row high.
    Item {
        x: view.labelX
        width: view.controlX - view.labelX - 8
        height: view.rowHeight
        Repeater {
            model: [
                { n: 26, y: 48, name: "skinLabel" }, { n: 27, y: 80, name: "soundLabel" },
                { n: 28, y: 112, name: "animationLabel" }, { n: 29, y: 144, name: "languageLabel" },
                { n: 30, y: 176, name: "backgroundLabel" }, { n: 34, y: 228, name: "sizeLabel" },
                { n: 35, y: 260, name: "colorLabel" }, { n: 36, y: 338, name: "brightnessLabel" }
            ]
            delegate: FitText {
                required property var modelData
                objectName: modelData.name
                visible: modelData.n !== 26 || view.isSkinShow
                y: modelData.y
                width: parent.width
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                text: Texts.text(modelData.n)
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
                color: Look.textColorEnable
            }
        }
    }

    // ---- the general column ----

    DropdownList {
        id: skinList
        objectName: "skinList"
        Accessible.name: Texts.text(26) + ": " + shownText
        x: view.controlX
        y: view.isSkinShow ? 48 : 37
        visible: view.isSkinShow
        onListOpened: view.closeListsBut(skinList)
        mdItems: view.skinItems
        onListElementClicked: function (index) { view.skinPicked(index) }
    }

    DropdownList {
        id: soundList
        objectName: "soundList"
        Accessible.name: Texts.text(27) + ": " + shownText
        x: view.controlX
        y: 80
        onListOpened: view.closeListsBut(soundList)
        mdItems: view.soundItems
        onListElementClicked: function (index) { view.soundPicked(index) }
    }

    DropdownList {
        id: animationList
        objectName: "animationList"
        Accessible.name: Texts.text(28) + ": " + shownText
        x: view.controlX
        y: 112
        onListOpened: view.closeListsBut(animationList)
        mdItems: view.animationItems
        onListElementClicked: function (index) { view.animationPicked(index) }
    }

    DropdownList {
        id: languageList
        objectName: "languageList"
        Accessible.name: Texts.text(29) + ": " + shownText
        x: view.controlX
        y: 144
        onListOpened: view.closeListsBut(languageList)
        mdItems: view.languageItems
        onListElementClicked: function (index) { view.languagePicked(index) }
    }

    Item {
        id: backgroundBox
        objectName: "backgroundBox"
        x: view.controlX
        y: 176
        width: 151
        height: view.rowHeight
        property string text: "【 " + Texts.text(view.isCustomBackground ? 31 : 32) + " 】"
        function activate() {
            view.dropFieldFocus()
            view.backgroundToggled()
        }
        activeFocusOnTab: true
        Accessible.role: Accessible.CheckBox
        Accessible.ignored: !visible
        Accessible.name: Texts.text(30)
        Accessible.checkable: true
        Accessible.checked: view.isCustomBackground
        Accessible.onPressAction: activate()
        Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { activate() }) }
        FocusRing { }
        Image {
            anchors.fill: parent
            source: Look.skinPath + "common/btnFrame.png"
        }
        Text {
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: backgroundBox.text
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: backgroundArea.containsMouse || view.isCustomBackground ? Look.textColor : Look.textColorEnable
        }
        MouseArea {
            id: backgroundArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                view.dropFieldFocus()
                view.backgroundToggled()
            }
        }
    }

    // ---- the text box ----

    Item {
        id: textFrame
        objectName: "textFrame"
        x: 16
        y: 216
        width: 308
        height: 152
        readonly property color line: Qt.rgba(Look.textColorEnable.r, Look.textColorEnable.g, Look.textColorEnable.b, 0.45)

        Text {
            id: frameTitle
            objectName: "textFrameTitle"
            x: 16
            anchors.verticalCenter: parent.top
            leftPadding: 4
            rightPadding: 4
            text: Texts.text(33)
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            font.bold: true
            color: Look.textColor
        }
        // The top edge leaves room for the title.
        Rectangle { x: 0; y: 0; width: frameTitle.x; height: 1; color: textFrame.line }
        Rectangle {
            x: frameTitle.x + frameTitle.width
            y: 0
            width: Math.max(0, appProfilesLink.x - 4 - x)
            height: 1
            color: textFrame.line
        }
        Rectangle {
            x: appProfilesLink.x + appProfilesLink.width + 4
            y: 0
            width: Math.max(0, textFrame.width - x)
            height: 1
            color: textFrame.line
        }
        // Profiles by application, on the frame's top line at its right end;
        // set smaller where a language needs it.
        TextLink {
            id: appProfilesLink
            objectName: "appProfilesLink"
            x: textFrame.width - 12 - width
            anchors.verticalCenter: parent.top
            width: Math.min(implicitWidth, textFrame.width - 12 - (frameTitle.x + frameTitle.width) - 16)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            text: Texts.status("appProfilesLink", "Profiles by application") + " ›"
            onClicked: appProfilesLoader.active = true
        }
        Rectangle { x: 0; y: 0; width: 1; height: textFrame.height; color: textFrame.line }
        Rectangle { x: textFrame.width - 1; y: 0; width: 1; height: textFrame.height; color: textFrame.line }
        Rectangle { x: 0; y: textFrame.height - 1; width: textFrame.width; height: 1; color: textFrame.line }
    }

    Checkbox {
        id: sizeNormal
        objectName: "sizeNormal"
        x: view.controlX
        y: 228 + (view.rowHeight - height) / 2
        chkStr: Texts.text(37)
        labelRoom: sizeLarger.x - x - 26
        onClicked: view.sizePicked(0)
    }
    Checkbox {
        id: sizeLarger
        objectName: "sizeLarger"
        x: view.controlX + 84
        y: 228 + (view.rowHeight - height) / 2
        chkStr: Texts.text(38)
        labelRoom: textFrame.x + textFrame.width - 6 - x - 20
        onClicked: view.sizePicked(1)
    }

    // Seven swatches, 15 x 15, 6 apart: as wide as the slider below.
    SwatchRow {
        id: swatchRow
        objectName: "swatchRow"
        x: view.controlX
        y: 260
        spacing: 6
        cellHeight: 23
        barY: 1
        swatchY: 7
        hoverFrame: true
        colors: view.swatchColors
        current: view.colorIndex
        accent: Look.textColor
        frameColor: Look.textColorEnable
        cursorShape: Qt.PointingHandCursor
        onSwatchClicked: function (index) {
            view.dropFieldFocus()
            view.swatchPicked(index)
        }
    }

    Rectangle {
        // 1-px frame around the strip, outside its 96 pixels.
        x: spectrum.x - 1
        y: spectrum.y - 1
        width: spectrum.width + 2
        height: spectrum.height + 2
        color: "transparent"
        border.color: textFrame.line
    }
    SpectrumPicker {
        id: spectrum
        objectName: "spectrum"
        x: view.controlX
        y: 290
        height: 12
        cursorShape: Qt.CrossCursor
        onPressed: view.dropFieldFocus()
        onPicked: function (r, g, b) { view.spectrumPicked(r, g, b) }
    }
    // The colour now set, beside the strip.
    Rectangle {
        objectName: "colorPreview"
        x: spectrum.x + spectrum.width + 8
        y: spectrum.y - 1
        width: 37
        height: spectrum.height + 2
        color: Look.textColor
        border.color: textFrame.line
    }

    function field(i) { return [fieldR, fieldG, fieldB][i].input }
    function spectrumColor(p) { return spectrum.colorAt(p) }

    // Only one list open at a time.
    function closeListsBut(keep) {
        var lists = [skinList, soundList, animationList, languageList]
        for (var i = 0; i < lists.length; ++i) {
            if (lists[i] !== keep && lists[i].isSelect)
                lists[i].closeList()
        }
    }

    // The lists, the size pair and the slider show the page's values.
    function showState(skin, sound, animation, language, size, brightness) {
        skinList.setCurIndex(skin)
        soundList.setCurIndex(sound)
        animationList.setCurIndex(animation)
        languageList.setCurIndex(language)
        sizeNormal.isSelect = size === 0
        sizeLarger.isSelect = size === 1
        brightnessSlider.setCurIndex(brightness)
    }

    Row {
        x: view.controlX
        y: 310
        spacing: 6
        ColorField {
            id: fieldR
            objectName: "fieldR"
            label: "R"
            textColor: Look.textColor
            idleColor: Look.textColorEnable
            lineColor: textFrame.line
            fontFamily: Look.fontFamily
            fontSize: Look.textSize
            onFocusLost: view.fieldsLeft()
            onEnterPressed: view.endEditing()
        }
        ColorField {
            id: fieldG
            objectName: "fieldG"
            label: "G"
            textColor: Look.textColor
            idleColor: Look.textColorEnable
            lineColor: textFrame.line
            fontFamily: Look.fontFamily
            fontSize: Look.textSize
            onFocusLost: view.fieldsLeft()
            onEnterPressed: view.endEditing()
        }
        ColorField {
            id: fieldB
            objectName: "fieldB"
            label: "B"
            textColor: Look.textColor
            idleColor: Look.textColorEnable
            lineColor: textFrame.line
            fontFamily: Look.fontFamily
            fontSize: Look.textSize
            onFocusLost: view.fieldsLeft()
            onEnterPressed: view.endEditing()
        }
    }

    Slider {
        id: brightnessSlider
        objectName: "brightnessSlider"
        Accessible.name: Texts.text(36)
        x: view.controlX
        y: 339
        onSliderClicked: function (index) {
            view.dropFieldFocus()
            view.brightnessPicked(index)
        }
    }

    // Takes effect at once: the desktop's autostart entry is written or removed.
    Checkbox {
        id: autostartBox
        objectName: "autostartBox"
        x: 16
        y: 384
        chkStr: Texts.text(115)
        Component.onCompleted: isSelect = ui_View.autostart.enabled
        onClicked: function (select) {
            view.dropFieldFocus()
            ui_View.autostart.enabled = select
            isSelect = ui_View.autostart.enabled
        }
    }

    // ---- reset and apply ----

    ResetApplyBar {
        x: 234
        y: 376
        resetName: "btnReset"
        applyName: "btnApply"
        badgeName: "applyBadge"
        pendingCount: view.pendingCount
        hoverNames: true
        onResetClicked: view.resetClicked()
        onApplyClicked: view.applyClicked()
    }
}
