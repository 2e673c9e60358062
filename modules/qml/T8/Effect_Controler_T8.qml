import QtQuick
import Korvan.Preview

// The lighting preview's controller: the designed face over the C++ engine,
// which keeps the per-key arithmetic, steps the effect at the pace of its frames
// and colours the key model's legend layer.
Item {
    id: _Effect_Controler_T8

    property Model_Color_T8 keyModel: null
    // The key-name tables, from the page that owns them.
    property var keyCodeString: null
    // Aliases rather than bindings: the engine's values change on every tick,
    // and a binding would be evaluated then even with nothing reading it.
    readonly property alias count: engine.count
    readonly property alias loopIndex: engine.loopIndex
    readonly property alias effectIndex: engine.effect
    readonly property alias interval: engine.interval
    readonly property alias engine: engine

    signal pictureChged(var picture)
    signal tmrTrigged

    // The engine's tick is passed on signal to signal, not through a handler
    // that runs script on every tick.
    LightingPreview {
        id: engine
        Component.onCompleted: tmrTrigged.connect(_Effect_Controler_T8.tmrTrigged)
    }

    // Row script, row lists and wave pictures from the key model; each key's
    // legend becomes the engine's drawing target.
    function initUI() {
        if (!keyModel)
            return
        var geometry = keyModel.geometry()
        engine.setKeys(geometry)
        keyModel.legendLayer.setKeys(geometry, keyModel.names())
        engine.setLegendLayer(keyModel.legendLayer)
        keyModel.setRows(function (k) { return engine.rowOf(k) })
    }

    // Colour table (21 values), colour choice (7 LOOP), brightness level,
    // speed level and direction, as the page hands them over.
    function setColors(rgb21) { engine.setPalette(rgb21) }
    function setChoices(colorChoice, brightnessLevel, speedLevel, direction) {
        engine.setChoices(colorChoice, brightnessLevel, speedLevel, direction)
    }

    function play(index) { engine.play(index) }
    function pause() { engine.pause() }

    // Key events of the model scene: key-downs of keys on the picture.
    function detectKeyboard(isDown, usbCode) {
        if (!isDown)
            return
        var matrix = keyCodeString.keycodeTomatrix(usbCode)
        if (matrix === undefined)
            return
        engine.keyDown(matrix)
    }

    // User picture n, 1 to 5: mode, R, G, B per matrix slot.
    function getPic(n) { return engine.picture(n - 1) }
    function setPic(n, picture) {
        engine.setPicture(n - 1, picture)
        pictureChged(picture)
    }
}
