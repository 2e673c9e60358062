pragma ComponentBehavior: Bound
import QtQuick
import ".."

// Drop-down list: a header with the current entry and a list of entries that
// slides down under it. A slide in progress is completed before the next one.
Item {
    id: _DropdownList

    property ListModel mdItems: ListModel { }
    property bool isSelect: false
    property int defaultIndex: -1

    signal listElementClicked(int index)
    signal listOpened
    signal listClosed

    function setCurIndex(index) { defaultIndex = index }
    function getCurIndex() { return defaultIndex }

    function showList() { slide.show() }
    function closeList() { slide.close() }

    readonly property int entryPitch: 22            // entries overlap by 1 pixel
    readonly property real slideDuration: Look.animationSpeed * (0.1 + 0.05 * mdItems.count)
    property alias openness: slide.openness         // 0 closed, 1 open

    width: 151
    height: 23
    z: (isSelect || slide.moving) ? 10 : 0

    // Keyboard: Enter, Return or Space open the list and take the entry the
    // arrows reached (keyIndex); an arrow on the closed list opens it.
    property int keyIndex: -1
    // The header's text, for a page that names the list with its row's label.
    readonly property alias shownText: header.text
    function choose(index) {
        defaultIndex = index
        closeList()
        listElementClicked(index)
    }
    function keyStep(d) {
        if (mdItems.count === 0)
            return
        if (!isSelect && !slide.opening) {
            keyIndex = defaultIndex
            showList()
            return
        }
        var from = keyIndex >= 0 ? keyIndex : (d > 0 ? -1 : mdItems.count)
        keyIndex = Math.max(0, Math.min(mdItems.count - 1, from + d))
    }
    function keyPress() {
        if (isSelect || slide.opening) {
            if (keyIndex >= 0 && keyIndex < mdItems.count)
                choose(keyIndex)
            else
                closeList()
        } else {
            keyIndex = defaultIndex
            showList()
        }
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.ComboBox
    Accessible.ignored: !visible
    Accessible.name: header.text
    Accessible.onPressAction: keyPress()
    Keys.onPressed: function (event) {
        var d = KeyFocus.step(event, Qt.Vertical)
        if (d !== 0) {
            event.accepted = true
            keyStep(d)
        } else if (KeyFocus.isPress(event)) {
            event.accepted = true
            keyPress()
        }
    }

    ListSlide {
        id: slide
        frame: listFrame
        duration: _DropdownList.slideDuration
        onStarted: _DropdownList.listOpened()
        onOpened: _DropdownList.isSelect = true
        onClosed: {
            _DropdownList.isSelect = false
            _DropdownList.keyIndex = -1
            _DropdownList.listClosed()
        }
    }

    // The list hangs below the header, clipped so that it slides out of it.
    Item {
        id: listFrame
        objectName: "listFrame"
        y: header.height - 1
        width: parent.width
        height: _DropdownList.mdItems.count * _DropdownList.entryPitch + 1
        clip: true
        visible: false

        Column {
            id: entries
            width: parent.width
            y: (_DropdownList.openness - 1) * listFrame.height
            spacing: -1

            // The entries are made when the list first opens: a closed list
            // costs the start nothing.
            property bool made: false
            Component.onCompleted: made = visible
            onVisibleChanged: if (visible) made = true

            Repeater {
                model: entries.made ? _DropdownList.mdItems : null
                delegate: Item {
                    id: entry
                    required property int index
                    required property var model
                    readonly property string textX: model.textX === undefined ? "" : String(model.textX)
                    width: entries.width
                    height: 23
                    Accessible.role: Accessible.ListItem
                    Accessible.ignored: !visible
                    Accessible.name: entry.textX
                    Accessible.onPressAction: _DropdownList.choose(entry.index)
                    FocusRing { shown: entry.index === _DropdownList.keyIndex && _DropdownList.activeFocus; outset: -1 }

                    Image {
                        anchors.fill: parent
                        source: "file:modules/img/skin" + Look.skinNo + "/common/btnFrame.png"
                    }
                    FitText {
                        objectName: "entryText" + entry.index
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        text: entry.textX
                        color: ((entryArea.containsMouse && slide.hoverArmed)
                                || entry.index === _DropdownList.defaultIndex)
                               ? Look.textColor : Look.textColorEnable
                        font.family: Look.fontFamily
                        font.pixelSize: Look.textSize
                    }
                    MouseArea {
                        id: entryArea
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: slide.notePointer(entryArea, entryArea.mouseX, entryArea.mouseY)
                        onPositionChanged: function (mouse) {
                            slide.notePointer(entryArea, mouse.x, mouse.y)
                        }
                        onClicked: {
                            _DropdownList.defaultIndex = entry.index
                            _DropdownList.closeList()
                            _DropdownList.listElementClicked(entry.index)
                        }
                    }
                }
            }
        }
    }

    ListHeader {
        id: header
        objectName: "header"
        width: parent.width
        items: _DropdownList.mdItems
        currentIndex: _DropdownList.defaultIndex
        onClicked: function (x, y) {
            // A list on its way open counts as open: the click closes it.
            if (slide.opening || (_DropdownList.isSelect && !slide.closing)) {
                _DropdownList.closeList()
            } else {
                _DropdownList.showList()
                slide.notePointer(header.area, x, y)
            }
        }
    }

    FocusRing { target: header; shown: _DropdownList.activeFocus }
}
