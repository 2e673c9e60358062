import QtQuick

// The bold heading over a group of controls; its page gives colour and font,
// and the room up to the next group, in which a long heading fits itself.
FitText {
    property real room: 0
    width: room > 0 ? Math.min(implicitWidth, room) : implicitWidth
    font.bold: true
}
