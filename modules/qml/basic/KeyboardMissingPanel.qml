import QtQuick
import ".."
import "../common"

// Over the page area while the keyboard is missing or cannot be opened: what
// the matter is and what to do (plug it in, or the udev command with a copy
// button). The pages work without the keyboard too, their changes saved and
// sent on the next connection: "Continue without the keyboard" puts the notice
// away until the keyboard's state changes again.
Item {
    id: panel

    // ui_View.keyboardPresence, or a stand-in in tests.
    property var presence: null
    property bool putAway: false
    // The page area is on screen (not during the opening).
    property bool pageShown: true
    readonly property bool shown: presence !== null && presence.missing && !putAway && pageShown
    readonly property bool noAccess: presence !== null && presence.absence === 2

    visible: shown
    Accessible.role: Accessible.AlertMessage
    Accessible.name: title.text
    Accessible.description: body.text
    Accessible.ignored: !visible

    Connections {
        target: panel.presence
        function onChanged() {
            panel.putAway = false
            copiedNote.visible = false
        }
    }

    // Clicks do not reach the page under it.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    Rectangle {
        id: card
        objectName: "missingCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 560)
        height: column.implicitHeight + 40
        radius: 4
        color: "#F0101318"
        border.width: 1
        border.color: Look.skinTextColor

        Column {
            id: column
            x: 20
            y: 20
            width: card.width - 40
            spacing: 12

            Text {
                id: title
                objectName: "missingTitle"
                width: parent.width
                wrapMode: Text.Wrap
                text: panel.noAccess ? Texts.status("noAccessTitle", "Keyboard found but not accessible")
                                     : Texts.status("missingTitle", "Keyboard not found")
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize + 5
                font.bold: true
                color: Look.skinTextColor
                Accessible.ignored: true
            }
            Text {
                id: body
                objectName: "missingText"
                width: parent.width
                wrapMode: Text.Wrap
                text: panel.noAccess
                      ? Texts.status("noAccessText",
                                     "This user may not open it (%1). Run this command once, then plug the keyboard in again:",
                                     [panel.presence ? panel.presence.error : ""])
                      : Texts.status("missingText",
                                     "Plug in the Korvan Gaming Keyboard: it is picked up as soon as it is connected.")
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize + 1
                color: Look.textColorEnable
                Accessible.ignored: true
            }
            // The command, selectable as well as copied by the button.
            Rectangle {
                visible: panel.noAccess
                width: parent.width
                height: commandText.implicitHeight + 12
                color: "#FF05070A"
                border.width: 1
                border.color: "#FF3A4048"
                TextEdit {
                    id: commandText
                    objectName: "missingCommand"
                    x: 6
                    y: 6
                    width: parent.width - 12
                    readOnly: true
                    selectByMouse: true
                    activeFocusOnTab: false
                    wrapMode: TextEdit.WrapAnywhere
                    text: panel.presence ? panel.presence.command : ""
                    font.family: "monospace"
                    font.pixelSize: Look.textSize
                    color: "#FFE0E0E0"
                    selectionColor: Look.skinTextColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
            }
            Row {
                spacing: 24
                TextLink {
                    objectName: "missingCopy"
                    visible: panel.noAccess
                    text: Texts.status("copyCommand", "Copy the command")
                    onClicked: {
                        panel.presence.copyCommand()
                        copiedNote.visible = true
                    }
                    FocusRing { }
                }
                Text {
                    id: copiedNote
                    visible: false
                    text: Texts.status("commandCopied", "Copied.")
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize
                    color: Look.textColorEnable
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    Accessible.ignored: !visible
                }
            }
            Text {
                width: parent.width
                wrapMode: Text.Wrap
                text: Texts.status("missingOffline",
                                   "You can go on without it: what you apply is saved to the profile and sent when the keyboard is connected.")
                font.family: Look.fontFamily
                font.pixelSize: Look.textSize
                color: Look.textColorEnable
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.ignored: !visible
            }
            TextLink {
                objectName: "missingContinue"
                text: Texts.status("missingContinue", "Continue without the keyboard")
                onClicked: panel.putAway = true
                FocusRing { }
            }
        }
    }
}
