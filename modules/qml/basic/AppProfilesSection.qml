pragma ComponentBehavior: Bound
import QtQuick
import Korvan.Seam
import ".."
import "../common"

// PROFILES BY APPLICATION, over the settings panel: the rules (application
// to profile, first match wins), Add and Remove, the profile for any other
// application and the on/off switch. Bound to Seam.appProfiles.
Item {
    id: section
    objectName: "appProfilesSection"

    signal closeRequested()

    readonly property int rowHeight: 23
    readonly property color line: Qt.rgba(Look.textColorEnable.r, Look.textColorEnable.g, Look.textColorEnable.b, 0.45)
    property string addError: ""

    function profileName(n) { return "P" + (n < 10 ? "0" : "") + n }
    function ruleText(rule) {
        var app = rule.title === "" ? rule.app
                                    : Texts.status("appProfilesRuleTitle", "%1 (title contains “%2”)", [rule.app, rule.title])
        return app + "  →  " + profileName(rule.profile)
    }
    function add() {
        addError = Seam.appProfiles.addRuleFromWindow(appField.text.trim(), titleField.text, profileList.getCurIndex() + 1)
        if (addError === "") {
            appField.text = ""
            titleField.text = ""
        }
    }

    // The profiles for the two lists; "keep" first for the default.
    readonly property ListModel profileItems: ListModel { }
    readonly property ListModel defaultItems: ListModel { }
    readonly property ListModel seenItems: ListModel { }
    function fillLists() {
        profileItems.clear()
        defaultItems.clear()
        defaultItems.append({ textX: Texts.status("appProfilesKeep", "Keep the current profile") })
        for (var i = 1; i <= Seam.appProfiles.profileCount; ++i) {
            profileItems.append({ textX: profileName(i) })
            defaultItems.append({ textX: profileName(i) })
        }
        profileList.setCurIndex(0)
        defaultList.setCurIndex(Seam.appProfiles.defaultProfile)
    }
    // Entry 0 names the list; the applications follow, the latest first.
    function fillSeen() {
        seenItems.clear()
        seenItems.append({ textX: Texts.status("appProfilesSeen", "Seen since the start") })
        for (var i = 0; i < Seam.appProfiles.seenApps.length; ++i)
            seenItems.append({ textX: Seam.appProfiles.seenApps[i] })
        seenList.setCurIndex(0)
    }
    Component.onCompleted: {
        fillLists()
        fillSeen()
        automaticBox.forceActiveFocus()
    }
    Connections {
        target: Seam.appProfiles
        function onSeenAppsChanged() { section.fillSeen() }
        // A change from the tray or a script while the section is open.
        function onRulesChanged() {
            defaultList.setCurIndex(Seam.appProfiles.defaultProfile)
            automaticBox.isSelect = Seam.appProfiles.automatic
        }
    }
    Connections {
        target: Texts
        function onStringsChanged() {
            section.fillLists()
            section.fillSeen()
        }
    }

    Keys.onEscapePressed: function (event) {
        event.accepted = true
        section.closeRequested()
    }

    // Covers the panel beneath, and keeps its clicks.
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: "#101318"
        border.color: section.line
        MouseArea { anchors.fill: parent; Accessible.ignored: true }
    }

    FitText {
        objectName: "appProfilesTitle"
        x: 24
        width: backLink.x - x - 8
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: Texts.status("appProfilesTitle", "PROFILES BY APPLICATION")
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize + 2
        font.bold: true
        font.letterSpacing: 1
        color: Look.textColor
    }
    TextLink {
        id: backLink
        objectName: "appProfilesBack"
        x: parent.width - 24 - width
        height: 40
        verticalAlignment: Text.AlignVCenter
        text: Texts.status("appProfilesBack", "Back")
        underlineOnHover: true
        onClicked: section.closeRequested()
    }

    Column {
        x: 16
        y: 42
        width: parent.width - 32
        spacing: 4

        Checkbox {
            id: automaticBox
            objectName: "appProfilesOn"
            chkStr: Texts.status("appProfilesOn", "Switch the profile with the application in front")
            labelRoom: parent.width - 26
            isSelect: Seam.appProfiles.automatic
            onClicked: function (select) { Seam.appProfiles.automatic = select }
        }
        Text {
            objectName: "appProfilesSource"
            width: parent.width
            wrapMode: Text.Wrap
            text: Seam.appProfiles.sourceText
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize - 1
            color: Look.textColorEnable
        }
        // What waits for the window's edits, or why the rules started empty.
        Text {
            objectName: "appProfilesNotice"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            text: Seam.appProfiles.waitingText !== "" ? Seam.appProfiles.waitingText : Seam.appProfiles.notice
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            font.bold: true
            color: Look.textColor
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
    }

    // The rules, first match first.
    Rectangle {
        id: ruleFrame
        x: 16
        y: 142
        width: parent.width - 32
        height: 118
        color: "transparent"
        border.color: section.line
        ListView {
            id: ruleList
            objectName: "appProfilesRules"
            anchors.fill: parent
            anchors.margins: 4
            clip: true
            model: Seam.appProfiles.rules
            boundsBehavior: Flickable.StopAtBounds
            Accessible.role: Accessible.List
            Accessible.name: Texts.status("appProfilesTitle", "PROFILES BY APPLICATION")
            delegate: Item {
                id: ruleRow
                required property var modelData
                required property int index
                width: ruleList.width
                height: section.rowHeight
                FitText {
                    width: removeLink.x - 8
                    height: parent.height
                    verticalAlignment: Text.AlignVCenter
                    text: section.ruleText(ruleRow.modelData)
                    font.family: Look.fontFamily
                    font.pixelSize: Look.textSize
                    color: Look.textColorEnable
                }
                TextLink {
                    id: removeLink
                    objectName: "appProfilesRemove" + ruleRow.index
                    x: parent.width - width - 4
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.status("appProfilesRemove", "Remove")
                    Accessible.name: text + ": " + section.ruleText(ruleRow.modelData)
                    onClicked: Seam.appProfiles.removeRuleAt(ruleRow.index)
                }
            }
        }
        Text {
            visible: ruleList.count === 0
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Texts.status("appProfilesNone", "No rules yet: add an application below.")
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: Look.textColorEnable
        }
    }

    // A field with a 1-pixel frame and a grey hint while empty.
    component Field: Rectangle {
        id: field
        property alias text: input.text
        property string hint: ""
        property alias input: input
        height: section.rowHeight
        color: "transparent"
        border.color: input.activeFocus ? Look.textColor : section.line
        TextInput {
            id: input
            anchors.fill: parent
            anchors.leftMargin: 5
            anchors.rightMargin: 5
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            maximumLength: 256
            activeFocusOnTab: true
            selectByMouse: true
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: Look.textColor
            selectionColor: Look.textColorEnable
            Accessible.role: Accessible.EditableText
            Accessible.name: field.hint
            onAccepted: section.add()
        }
        Text {
            visible: input.text === "" && !input.activeFocus
            anchors.fill: input
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            text: field.hint
            font.family: Look.fontFamily
            font.pixelSize: Look.textSize
            color: Qt.rgba(Look.textColorEnable.r, Look.textColorEnable.g, Look.textColorEnable.b, 0.55)
        }
    }

    // Add: an application seen since the start, or one typed in.
    Field {
        id: appField
        objectName: "appProfilesApp"
        x: 16
        y: 270
        width: 130
        hint: Texts.status("appProfilesApp", "Application id")
    }
    DropdownList {
        id: seenList
        objectName: "appProfilesSeen"
        x: appField.x + appField.width + 6
        y: 270
        width: parent.width - x - 16
        mdItems: section.seenItems
        Accessible.name: Texts.status("appProfilesSeen", "Seen since the start")
        onListOpened: { profileList.closeList(); defaultList.closeList() }
        onListElementClicked: function (index) {
            if (index > 0)
                appField.text = section.seenItems.get(index).textX
            setCurIndex(0)
        }
    }
    Field {
        id: titleField
        objectName: "appProfilesTitleFilter"
        x: 16
        y: 300
        width: 130
        hint: Texts.status("appProfilesTitleFilter", "Title contains (optional)")
    }
    DropdownList {
        id: profileList
        objectName: "appProfilesProfile"
        x: titleField.x + titleField.width + 6
        y: 300
        width: 70
        mdItems: section.profileItems
        Accessible.name: Texts.status("appProfilesProfile", "Profile") + ": " + shownText
        onListOpened: { seenList.closeList(); defaultList.closeList() }
    }
    TextLink {
        objectName: "appProfilesAdd"
        x: parent.width - width - 20
        y: 300
        height: section.rowHeight
        verticalAlignment: Text.AlignVCenter
        text: Texts.status("appProfilesAdd", "Add")
        onClicked: section.add()
    }
    Text {
        objectName: "appProfilesError"
        visible: section.addError !== ""
        x: 16
        y: 326
        width: parent.width - 32
        elide: Text.ElideRight
        text: section.addError
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize - 1
        color: "#FF6060"
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
    }

    // The profile of every application without a rule.
    FitText {
        x: 16
        y: 344
        width: parent.width - 32
        height: section.rowHeight
        verticalAlignment: Text.AlignVCenter
        text: Texts.status("appProfilesDefault", "Any other application")
        font.family: Look.fontFamily
        font.pixelSize: Look.textSize
        color: Look.textColorEnable
    }
    DropdownList {
        id: defaultList
        objectName: "appProfilesDefault"
        x: 16
        y: 368
        width: 200
        mdItems: section.defaultItems
        Accessible.name: Texts.status("appProfilesDefault", "Any other application") + ": " + shownText
        onListOpened: { seenList.closeList(); profileList.closeList() }
        onListElementClicked: function (index) { Seam.appProfiles.defaultProfile = index }
    }
}
