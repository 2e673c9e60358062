import QtQuick

// The bold heading over a group of controls; its page gives colour and font.
Text {
    font.bold: true
}
