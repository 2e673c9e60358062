import QtQuick
import ".."

// Picture button: the hover picture while the pointer is over it, faded while
// pressed or disabled. Labels, if any, are children placed by the page.
Item {
    id: _Button_2state

    property url source0
    property url source1
    readonly property alias mouse: area

    signal clicked

    implicitWidth: picture.implicitWidth
    implicitHeight: picture.implicitHeight
    opacity: !enabled ? Look.disabledOpacity : (area.pressed ? 0.2 : 1.0)

    // The keyboard and screen readers press it as a click does; the page
    // names picture-only buttons.
    function activate() {
        if (!enabled)
            return
        ui_View.playMedia_Index(4)
        clicked()
    }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    // Qt keeps a hidden item in the accessibility tree, only marked hidden;
    // screen readers may still read it. Every named control leaves it so.
    Accessible.ignored: !visible
    Accessible.onPressAction: activate()
    Keys.onPressed: function (event) { KeyFocus.pressWith(event, function () { activate() }) }

    Image {
        id: picture
        anchors.centerIn: parent
        source: (area.containsMouse && _Button_2state.enabled) ? _Button_2state.source1 : _Button_2state.source0
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: {
            ui_View.playMedia_Index(4)
            _Button_2state.clicked()
        }
    }

    FocusRing { }
}
