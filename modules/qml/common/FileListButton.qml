import QtQuick
import ".."

// Drop-down header over a file list that slides down under it. The page may
// refill the entries on requestToUpdateList, which comes before each opening
// by the header.
Item {
    id: _FileListButton

    property ListModel mdItems: ListModel { }
    property bool isSelect: false

    signal listElementClicked(int index)
    signal requestToUpdateList
    signal listOpened
    signal listClosed

    function setCurIndex(index) {
        fileList.lvItems.currentIndex = (index >= 0 && index < mdItems.count) ? index : -1
    }
    function getCurIndex() { return fileList.lvItems.currentIndex }

    function showList() { slide.show() }
    function closeList() { slide.close() }

    property alias openness: slide.openness         // 0 closed, 1 open

    width: 151
    height: 23
    z: (isSelect || slide.moving) ? 10 : 0

    // Keyboard, as on DropdownList: the arrows move over the entries of the
    // open list, Enter, Return or Space open it and take the entry reached.
    function keyStep(d) {
        if (!isSelect && !slide.opening) {
            keyPress()
            return
        }
        if (mdItems.count === 0)
            return
        var k = fileList.keyIndex
        var from = k >= 0 ? k : (d > 0 ? -1 : mdItems.count)
        fileList.keyIndex = Math.max(0, Math.min(mdItems.count - 1, from + d))
    }
    function keyPress() {
        if (isSelect || slide.opening) {
            var k = fileList.keyIndex
            if (k >= 0 && k < mdItems.count)
                fileList.choose(k)
            else
                closeList()
        } else {
            requestToUpdateList()
            fileList.keyIndex = fileList.lvItems.currentIndex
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
        duration: Look.animationSpeed * 0.5
        onStarted: _FileListButton.listOpened()
        onOpened: _FileListButton.isSelect = true
        onClosed: {
            _FileListButton.isSelect = false
            fileList.keyIndex = -1
            _FileListButton.listClosed()
        }
    }

    // The list's size is the skin's list picture; the picture is its frame.
    Item {
        id: listFrame
        objectName: "listFrame"
        y: header.height - 1
        width: base.status === Image.Ready ? base.implicitWidth : 151
        height: base.status === Image.Ready ? base.implicitHeight : 200
        clip: true
        visible: false

        Item {
            id: slider
            width: parent.width
            height: parent.height
            y: (_FileListButton.openness - 1) * height

            Image {
                id: base
                source: "file:modules/img/skin" + Look.skinNo + "/common/filelist_BASE.png"
            }
            FileList {
                id: fileList
                objectName: "fileList"
                Accessible.name: header.text
                anchors.fill: parent
                mdItems: _FileListButton.mdItems
                hoverSlide: slide
                onListElementClicked: function (index) {
                    _FileListButton.closeList()
                    _FileListButton.listElementClicked(index)
                }
            }
        }
    }

    ListHeader {
        id: header
        objectName: "header"
        width: parent.width
        items: _FileListButton.mdItems
        currentIndex: fileList.lvItems.currentIndex
        onClicked: function (x, y) {
            // A list on its way open counts as open: the click closes it.
            if (slide.opening || (_FileListButton.isSelect && !slide.closing)) {
                _FileListButton.closeList()
            } else {
                _FileListButton.requestToUpdateList()
                _FileListButton.showList()
                slide.notePointer(header.area, x, y)
            }
        }
    }

    FocusRing { target: header; shown: _FileListButton.activeFocus }
}
