import QtQuick
import ".."

// The header of a list that drops down under it: the current entry's text,
// or "【 OPTIONS 】" while there is none, and a ▼, both lit under the pointer.
// The list decides what a click does.
Item {
    id: header

    property ListModel items
    property int currentIndex: -1
    readonly property alias text: headerLabel.text
    // The pointer's area, for the slide that arms the entries' hover.
    readonly property alias area: headerArea

    signal clicked(real x, real y)

    height: 23

    // Bumps on any change of the entries, so that the text follows them.
    property int revision: 0
    Connections {
        target: header.items
        function onDataChanged() { ++header.revision }
        function onRowsInserted() { ++header.revision }
        function onRowsRemoved() { ++header.revision }
        function onRowsMoved() { ++header.revision }
        function onModelReset() { ++header.revision }
    }

    Image {
        anchors.fill: parent
        source: Look.skinPath + "common/btnFileListFrame.png"
    }
    FitText {
        id: headerLabel
        objectName: "headerText"
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: {
            void header.revision
            var i = header.currentIndex
            if (header.items && i >= 0 && i < header.items.count)
                return String(header.items.get(i).textX)
            return "【 " + Texts.text(1) + " 】"
        }
        color: headerArea.containsMouse ? Look.textColor : Look.textColorEnable
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
    }
    Text {
        anchors.right: parent.right
        anchors.rightMargin: 7
        anchors.verticalCenter: parent.verticalCenter
        text: "▼"
        color: headerArea.containsMouse ? Look.textColor : Look.textColorEnable
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize - 3
    }
    MouseArea {
        id: headerArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: function (mouse) { header.clicked(mouse.x, mouse.y) }
    }
}
