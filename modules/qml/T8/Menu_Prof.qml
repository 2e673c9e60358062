pragma ComponentBehavior: Bound
import QtQuick
import ".."
import "../common"

// The profile menu: one entry per on-board profile, and a context menu to
// load, save or reset a profile.
Item {
    id: _Menu_Prof
    width: panel.width
    height: panel.height

    property int currentIndex: 0
    property int contextEntry: -1
    // The table's entries 84, 85, 77, 78, as of the last translation.
    property var contextLabels: [Texts.text(84), Texts.text(85), Texts.text(77), Texts.text(78)]

    readonly property int contextGap: 4
    // The context labels' widths by row; the menu is as wide as the widest.
    property var contextLabelWidths: [0, 0, 0, 0]

    signal indexChanged_btn(int currentIndex)
    // A click on another profile's entry: the scene decides whether it is
    // taken (edits not applied yet are asked about first).
    signal entryRequested(int index)

    function initProfile(count) {
        profiles.clear()
        for (var i = 0; i < count; ++i)
            profiles.append({ number: i + 1 })
    }

    function translateStrings() {
        contextLabels = [Texts.text(84), Texts.text(85), Texts.text(77), Texts.text(78)]
    }

    function entryClicked(index) {
        if (index !== currentIndex)
            entryRequested(index)
    }

    // Beside the entry, left of the column, so that no entry is covered; its
    // first row level with the entry, and all of it inside the window.
    function openContextMenu(index) {
        contextEntry = index
        var origin = mapToItem(null, 0, 0)
        var right = (Window.width > 0 ? Window.width : 1000) - contextMenu.width
        var bottom = (Window.height > 0 ? Window.height : 600) - contextMenu.height
        contextMenu.x = Math.max(-origin.x, Math.min(right - origin.x,
                                 entryColumn.x - contextGap - contextMenu.width))
        contextMenu.y = Math.max(-origin.y, Math.min(bottom - origin.y,
                                 entryColumn.y + index * 26))
        fadeOut.stop()
        contextMenu.visible = true
        fadeIn.restart()
    }

    function setContextLabelWidth(row, width) {
        var widths = contextLabelWidths.slice()
        widths[row] = width
        contextLabelWidths = widths
    }

    function closeContextMenu() {
        if (!contextMenu.visible || fadeOut.running)
            return
        fadeIn.stop()
        fadeOut.restart()
    }

    // Esc: the open context menu closes; false when none is open.
    function closeOnEscape() {
        if (!contextMenu.visible || fadeOut.running)
            return false
        var back = entryRepeater.itemAt(contextEntry)
        var hadFocus = false
        for (var i = 0; i < contextRepeater.count; ++i)
            hadFocus = hadFocus || contextRepeater.itemAt(i).activeFocus
        closeContextMenu()
        if (hadFocus && back)
            back.forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    // What an entry of the context menu does for the profile it was opened on.
    function contextAction(action) {
        var entry = contextEntry
        closeContextMenu()
        if (action === 0)
            ui_View.loadProfile(entry)
        else if (action === 1)
            ui_View.saveProfile(entry)
        else if (action === 2)
            ui_View.resetProfile(entry)
        // A replacement that happened reaches the keyboard from the native
        // side, and the pages read it again (ui_View.profileRestored).
    }

    ListModel {
        id: profiles
        ListElement { number: 1 }
        ListElement { number: 2 }
        ListElement { number: 3 }
        ListElement { number: 4 }
    }

    Image {
        id: panel
        source: Look.skinPath + "list_pf/listPfContainer.png"
    }

    Column {
        id: entryColumn
        x: 23
        y: 97

        Repeater {
            id: entryRepeater
            model: profiles
            delegate: Item {
                id: entry
                required property int index
                required property int number
                objectName: "profileEntry" + index
                width: 49
                height: 26
                readonly property bool isCurrent: _Menu_Prof.currentIndex === index
                // Keyboard: Enter, Return or Space as a click, Up and Down to the
                // neighbours, the menu key (or Shift+F10) as a right click.
                activeFocusOnTab: true
                Accessible.role: Accessible.RadioButton
                Accessible.ignored: !visible
                Accessible.name: profileLabel.text
                Accessible.checkable: true
                Accessible.checked: isCurrent
                Accessible.onPressAction: _Menu_Prof.entryClicked(index)
                Keys.onPressed: function (event) {
                    if (KeyFocus.stepAlong(event, entryRepeater, entry.index))
                        return
                    if (KeyFocus.isPress(event)) {
                        event.accepted = true
                        _Menu_Prof.entryClicked(entry.index)
                    } else if (event.key === Qt.Key_Menu
                               || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        event.accepted = true
                        _Menu_Prof.openContextMenu(entry.index)
                        contextRepeater.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                FocusRing { }

                Image {
                    source: Look.skinPath + "list_pf/profileFW_" + (entry.isCurrent || area.containsMouse ? "1" : "0") + ".png"
                }
                Text {
                    id: profileLabel
                    anchors.centerIn: parent
                    text: "P" + (entry.number < 10 ? "0" : "") + entry.number
                    font.family: "Arial"
                    font.bold: true
                    font.pixelSize: Look.textSize + 1
                    color: entry.isCurrent || area.containsMouse ? Look.textColor
                                                                 : Look.textColorEnable
                }
                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    acceptedButtons: Qt.LeftButton | Qt.RightButton
                    onClicked: function (mouse) {
                        if (mouse.button === Qt.RightButton)
                            _Menu_Prof.openContextMenu(entry.index)
                        else
                            _Menu_Prof.entryClicked(entry.index)
                    }
                }
            }
        }
    }

    Item {
        id: contextMenu
        objectName: "contextMenu"
        z: 10
        // At least 45 wide, wider where a translated label needs it.
        width: Math.max(45, Math.max.apply(null, _Menu_Prof.contextLabelWidths) + 12)
        height: 4 * 20
        visible: false
        opacity: 0

        function hide() { visible = false }

        // The skin's list-entry frame, on black: nothing below shows through.
        Rectangle {
            anchors.fill: parent
            color: "black"
        }
        BorderImage {
            anchors.fill: parent
            source: Look.skinPath + "common/btnFrame.png"
            border { left: 2; top: 2; right: 2; bottom: 2 }
        }

        Column {
            Repeater {
                id: contextRepeater
                model: 4
                delegate: Item {
                    id: contextItem
                    required property int index
                    objectName: "contextEntry" + index
                    width: contextMenu.width
                    height: 20
                    // Reached by the arrows once the menu key opened the menu;
                    // the focus then goes back to the profile's entry.
                    Accessible.role: Accessible.MenuItem
                    Accessible.ignored: !visible
                    Accessible.name: _Menu_Prof.contextLabels[index]
                    Accessible.onPressAction: _Menu_Prof.contextAction(index)
                    Keys.onPressed: function (event) {
                        if (KeyFocus.stepAlong(event, contextRepeater, contextItem.index))
                            return
                        var back = entryRepeater.itemAt(_Menu_Prof.contextEntry)
                        if (KeyFocus.isPress(event)) {
                            event.accepted = true
                            _Menu_Prof.contextAction(contextItem.index)
                            if (back)
                                back.forceActiveFocus(Qt.TabFocusReason)
                        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            event.accepted = true
                            _Menu_Prof.closeContextMenu()
                            if (back)
                                back.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                    FocusRing { outset: -1 }
                    Text {
                        objectName: "contextLabel" + contextItem.index
                        anchors.centerIn: parent
                        // By row, not a running maximum: a translation that
                        // keeps a label's width sends no change.
                        onImplicitWidthChanged: _Menu_Prof.setContextLabelWidth(contextItem.index, implicitWidth)
                        Component.onCompleted: _Menu_Prof.setContextLabelWidth(contextItem.index, implicitWidth)
                        text: _Menu_Prof.contextLabels[contextItem.index]
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize - 1
                        font.bold: true
                        color: itemArea.containsMouse ? Look.textColor : Look.textColorEnable
                    }
                    MouseArea {
                        id: itemArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: _Menu_Prof.contextAction(contextItem.index)
                    }
                }
            }
        }
    }

    NumberAnimation {
        id: fadeIn
        target: contextMenu; property: "opacity"; from: 0; to: 1
        duration: Look.animationSpeed * 1.5; easing.type: Easing.OutExpo
    }
    SequentialAnimation {
        id: fadeOut
        NumberAnimation {
            target: contextMenu; property: "opacity"; from: 1; to: 0
            duration: Look.animationSpeed; easing.type: Easing.OutExpo
        }
        ScriptAction { script: contextMenu.hide() }
    }
}
