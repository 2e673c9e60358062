import QtQuick
import ".."

// On the corner of a page's ✓: how many of its edits are not applied yet.
Rectangle {
    id: badge
    property int count: 0

    visible: count > 0
    height: 16
    width: Math.max(height, label.implicitWidth + 8)
    radius: height / 2
    // Amber with near-black: above 10:1, and apart from both skins' frames.
    color: "#ffc83d"
    border.color: "#1b1b1b"
    border.width: 1

    Text {
        id: label
        anchors.centerIn: parent
        text: badge.count > 99 ? "99+" : String(badge.count)
        font.family: Look.fontFamily
        font.pixelSize: 11
        font.bold: true
        color: "#1b1b1b"
    }

    Accessible.role: Accessible.StaticText
    Accessible.ignored: !visible
    Accessible.name: Texts.status("pendingBadge", "%1 changes not applied", [badge.count])

    HoverHandler { id: hover }
    Rectangle {
        visible: hover.hovered
        anchors.bottom: parent.top
        anchors.bottomMargin: 4
        anchors.right: parent.right
        width: tip.implicitWidth + 12
        height: tip.implicitHeight + 6
        color: "#1b1b1b"
        border.color: "#ffc83d"
        Text {
            id: tip
            anchors.centerIn: parent
            text: badge.Accessible.name
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: "#ffffff"
        }
    }
}
