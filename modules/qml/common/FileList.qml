pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Flickable list of 20-pixel entries (textX centred, textR right-aligned),
// one current entry or none, with an own scroll bar and in-place renaming.
Item {
    id: _FileList

    property ListModel mdItems: ListModel { }
    readonly property alias lvItems: listView

    signal listElementClicked(int index)
    signal listElementRightBtnClicked(int index)
    signal editFileName_start(int tarIndex)
    signal editFileName_stop()
    signal editFileName_completed(string oldName, string newName)

    property int editIndex: -1          // entry being renamed, -1 none
    // The slide of a drop-down this list hangs in: hover counts once the
    // pointer moved after the slide started.
    property ListSlide hoverSlide: null

    function editFileName(index) {
        if (index < 0 || index >= mdItems.count)
            return
        if (editIndex >= 0)
            dropEdit()
        editIndex = index
        editor.text = String(mdItems.get(index).textX)
        listView.positionViewAtIndex(index, ListView.Contain)
        editor.forceActiveFocus()
        editor.selectAll()
        editFileName_start(index)
    }

    function stopEditFileName() {
        var index = editIndex
        if (index < 0)
            return
        var newName = editor.text.trim()
        if (index >= mdItems.count || newName === "") {
            // Nothing to name or no name given: keep the old one.
            dropEdit()
            return
        }
        var oldName = String(mdItems.get(index).textX)
        editIndex = -1
        editor.focus = false
        mdItems.setProperty(index, "textX", newName)
        editFileName_completed(oldName, newName)
        editFileName_stop()
    }

    function dropEdit() {
        if (editIndex < 0)
            return
        editIndex = -1
        editor.focus = false
        editFileName_stop()
    }

    readonly property int entryHeight: 20

    // Keyboard: the arrows make the entry above or below current; the menu
    // key (or Shift+F10) asks for the current entry's context menu. In a
    // drop-down the header drives it and keyIndex marks the entry reached.
    property int keyIndex: -1
    function choose(index) {
        if (editIndex >= 0)
            dropEdit()
        listView.currentIndex = index
        listElementClicked(index)
    }
    function keyStep(d) {
        if (mdItems.count === 0)
            return
        var cur = listView.currentIndex
        var next = Math.max(0, Math.min(mdItems.count - 1, cur < 0 ? (d > 0 ? 0 : mdItems.count - 1) : cur + d))
        if (next === cur)
            return
        listView.positionViewAtIndex(next, ListView.Contain)
        choose(next)
    }
    onKeyIndexChanged: if (keyIndex >= 0) listView.positionViewAtIndex(keyIndex, ListView.Contain)
    activeFocusOnTab: hoverSlide === null
    Accessible.role: Accessible.List
    Accessible.ignored: !visible
    Accessible.name: {
        var i = listView.currentIndex
        return i >= 0 && i < mdItems.count ? String(mdItems.get(i).textX) : ""
    }
    Keys.onPressed: function (event) {
        if (editIndex >= 0)
            return                      // the keys the rename field leaves are not the list's
        var d = KeyFocus.step(event, Qt.Vertical)
        if (d !== 0) {
            event.accepted = true
            keyStep(d)
        } else if ((event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))
                   && listView.currentIndex >= 0) {
            event.accepted = true
            listElementRightBtnClicked(listView.currentIndex)
        }
    }

    // The model's own count: a page that empties and refills the list in one
    // go leaves it with no current entry, though the view sees no empty list.
    Connections {
        target: _FileList.mdItems
        function onCountChanged() {
            if (_FileList.mdItems.count === 0)
                listView.currentIndex = -1
        }
    }

    width: 151
    height: 200

    Rectangle {
        anchors.fill: parent
        color: "#E0101318"
        radius: 2
        border.width: 1
        border.color: Qt.rgba(Look.textColorEnable.r, Look.textColorEnable.g,
                              Look.textColorEnable.b, 0.35)
    }

    // The entries are made when the list is first seen: a closed drop-down
    // costs the start nothing.
    property bool made: false
    Component.onCompleted: made = visible
    onVisibleChanged: if (visible) made = true

    Component {
        id: entryDelegate
        Item {
            id: entry
            required property int index
            required property var model
            readonly property string textX: model.textX === undefined ? "" : String(model.textX)
            readonly property string textR: model.textR === undefined ? "" : String(model.textR)
            readonly property bool lit: (entryArea.containsMouse && (!_FileList.hoverSlide || _FileList.hoverSlide.hoverArmed))
                                        || index === listView.currentIndex
            width: listView.width
            height: _FileList.entryHeight
            Accessible.role: Accessible.ListItem
            Accessible.ignored: !visible
            Accessible.name: entry.textR.trim() !== "" ? entry.textX + " " + entry.textR.trim() : entry.textX
            Accessible.selectable: true
            Accessible.selected: entry.index === listView.currentIndex
            Accessible.onPressAction: _FileList.choose(entry.index)
            FocusRing { shown: entry.index === _FileList.keyIndex; outset: -1 }

            Rectangle {
                anchors.fill: parent
                visible: entry.index === listView.currentIndex
                color: Qt.rgba(Look.textColor.r, Look.textColor.g,
                               Look.textColor.b, 0.14)
            }
            FitText {
                objectName: "entryText" + entry.index
                anchors.fill: parent
                // Same margin both sides: the names stay on one centre line
                // whatever the width of the right-hand text.
                anchors.leftMargin: rightText.contentWidth > 0 ? rightText.contentWidth + 12 : 6
                anchors.rightMargin: anchors.leftMargin
                visible: entry.index !== _FileList.editIndex
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: entry.textX
                color: entry.lit ? Look.textColor : Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
            }
            Text {
                id: rightText
                anchors.right: parent.right
                anchors.rightMargin: scrollBar.visible ? 9 : 6
                anchors.verticalCenter: parent.verticalCenter
                text: entry.textR.trim()
                color: entry.lit ? Look.textColor : Look.textColorEnable
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
            }
            Rectangle {                             // separator below every entry but the last
                visible: entry.index < listView.count - 1
                anchors.bottom: parent.bottom
                x: 4
                width: parent.width - 8
                height: 1
                color: Look.textColorEnable
                opacity: 0.18
            }
            MouseArea {
                id: entryArea
                anchors.fill: parent
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onEntered: if (_FileList.hoverSlide) _FileList.hoverSlide.notePointer(entryArea, entryArea.mouseX, entryArea.mouseY)
                onPositionChanged: function (mouse) {
                    if (_FileList.hoverSlide)
                        _FileList.hoverSlide.notePointer(entryArea, mouse.x, mouse.y)
                }
                onClicked: function (mouse) {
                    if (_FileList.editIndex >= 0)
                        _FileList.dropEdit()
                    if (mouse.button === Qt.RightButton) {
                        _FileList.listElementRightBtnClicked(entry.index)
                        return
                    }
                    listView.currentIndex = (entry.index === listView.currentIndex) ? -1 : entry.index
                    _FileList.listElementClicked(listView.currentIndex)
                }
            }
        }
    }

    ListView {
        id: listView
        objectName: "lvItems"
        anchors.fill: parent
        anchors.margins: 1
        clip: true
        model: _FileList.mdItems
        currentIndex: -1
        highlightFollowsCurrentItem: false
        keyNavigationEnabled: false
        boundsBehavior: Flickable.StopAtBounds

        onCountChanged: {
            if (_FileList.editIndex >= count)
                _FileList.dropEdit()
        }

        delegate: _FileList.made ? entryDelegate : null


        // The rename field lies in the content, over the entry it renames.
        Rectangle {
            z: 2
            visible: _FileList.editIndex >= 0
            y: _FileList.editIndex * _FileList.entryHeight
            width: listView.width
            height: _FileList.entryHeight
            color: "#FF05070A"
            border.width: 1
            border.color: Look.textColor
            radius: 2

            TextInput {
                id: editor
                objectName: "nameEditor"
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                horizontalAlignment: TextInput.AlignHCenter
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                maximumLength: 64
                // A file name: no path separators or characters Windows refuses.
                validator: RegularExpressionValidator { regularExpression: /[^\\\/:*?"<>|\x00-\x1f]*/ }
                selectByMouse: true
                color: Look.textColor
                selectionColor: Look.textColor
                selectedTextColor: "#000000"
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
                Keys.onReturnPressed: _FileList.stopEditFileName()
                Keys.onEnterPressed: _FileList.stopEditFileName()
                Keys.onEscapePressed: _FileList.dropEdit()
                onActiveFocusChanged: if (!activeFocus) _FileList.dropEdit()
            }
        }
    }

    // Scroll bar: shown when the entries are taller than the list; dragging
    // it moves the bar with the pointer and the content in proportion.
    Rectangle {
        id: scrollBar
        objectName: "scrollBar"
        readonly property real track: listView.height
        visible: listView.contentHeight > listView.height
        x: parent.width - width - 2
        y: listView.y + listView.visibleArea.yPosition * track
        width: 5
        height: Math.max(12, listView.visibleArea.heightRatio * track)
        radius: 2
        opacity: 0.5
        color: (barArea.containsMouse || barArea.pressed) ? Look.textColor : Look.textColorEnable

        MouseArea {
            id: barArea
            anchors.fill: parent
            anchors.leftMargin: -3
            anchors.rightMargin: -2
            hoverEnabled: true
            property real lastY: 0
            onPressed: function (mouse) { lastY = mapToItem(_FileList, 0, mouse.y).y }
            onPositionChanged: function (mouse) {
                if (!pressed)
                    return
                var py = mapToItem(_FileList, 0, mouse.y).y
                var dy = py - lastY
                lastY = py
                var maxY = listView.contentHeight - listView.height
                var perPixel = listView.contentHeight / scrollBar.track
                var cy = listView.contentY - listView.originY + dy * perPixel
                listView.contentY = listView.originY + Math.max(0, Math.min(maxY, cy))
            }
        }
    }

    FocusRing { outset: 1 }
}
