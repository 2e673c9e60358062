import QtQuick
import ".."

// The two side ornaments of the frame.
Item {
    id: _Environment_Decoration
    width: 1000
    height: 600
    enabled: false

    Image {
        source: Look.skinPath + "frame/decoration1.png"
        x: 78 - width / 2
        y: 93 - height / 2
    }
    Image {
        source: Look.skinPath + "frame/decoration2.png"
        x: 923 - width / 2
        y: 93 - height / 2
    }
}
