import QtQuick
import QtTest
import modules.qml

// The shared controls under a root without the scene's look properties: they
// work from what they are given.
Item {
    width: 400
    height: 300

    SpectrumPicker { id: dragPicker; x: 10; y: 10; height: 22; pickWhileDragging: true }
    SpectrumPicker { id: pressPicker; x: 10; y: 50; height: 12 }
    SwatchRow {
        id: borderRow
        x: 10
        y: 80
        count: 3
        colors: [255, 0, 0, 0, 128, 0, "x", 0, 255]
        current: 1
        accent: "#123456"
    }
    SwatchRow { id: frameRow; x: 10; y: 120; count: 3; hoverFrame: true; barY: 1; swatchY: 7; cellHeight: 23 }
    Item { id: frame; visible: false }
    ListSlide { id: slide; frame: frame; duration: 200 }

    FitText { id: fit; x: 10; y: 160; width: 60; height: 20; font.pixelSize: 14; font.bold: true }
    SignalSpy { id: dragSpy; target: dragPicker; signalName: "picked" }
    SignalSpy { id: pressSpy; target: pressPicker; signalName: "picked" }
    SignalSpy { id: swatchSpy; target: borderRow; signalName: "swatchClicked" }
    SignalSpy { id: openedSpy; target: slide; signalName: "opened" }
    SignalSpy { id: closedSpy; target: slide; signalName: "closed" }

    TestCase {
        name: "SharedControls"
        when: windowShown

        function init() {
            for (var spy of [dragSpy, pressSpy, swatchSpy, openedSpy, closedSpy])
                spy.clear()
        }

        // A label too long for its width gets smaller down to the floor,
        // then is cut and shows whole in a hint under the pointer.
        function test_fitText_data() {
            return [
                { tag: "fits", text: "OK", px: 14, cut: false },
                { tag: "smaller", text: "GRÖSSER", px: -1, cut: false },
                { tag: "cut at the floor", text: "ALLES ZURÜCKSETZEN UND SPEICHERN", px: 9, cut: true }
            ]
        }
        function test_fitText(data) {
            fit.text = data.text
            waitForRendering(fit)
            compare(fit.truncated, data.cut)
            if (data.px > 0)
                compare(fit.fontInfo.pixelSize, data.px)
            else
                verify(fit.fontInfo.pixelSize > 9 && fit.fontInfo.pixelSize < 14, "fitted to " + fit.fontInfo.pixelSize)
            verify(fit.contentWidth <= fit.width)
            var hint = null
            for (var i = 0; i < fit.children.length; ++i) {
                if (fit.children[i].objectName === "fitHint")
                    hint = fit.children[i]
            }
            verify(hint)
            mouseMove(fit, 30, 10)
            tryCompare(fit, "hintShown", data.cut)
            compare(hint.visible, data.cut)
            if (data.cut)
                compare(hint.children[0].text, data.text)
            mouseMove(fit, 30, 100)
            tryCompare(fit, "hintShown", false)
        }

        function test_spectrumPicks_data() {
            return [
                { tag: "start", x: 0, rgb: [0, 0, 0] },
                { tag: "red", x: 12, rgb: [255, 3, 0] },
                { tag: "green", x: 36, rgb: [0, 255, 8] },
                { tag: "past the end", x: 95, rgb: [0, 0, 0] }
            ]
        }
        function test_spectrumPicks(data) {
            compare(dragPicker.colorAt(data.x), data.rgb)
            mousePress(dragPicker, data.x, 11)
            mouseRelease(dragPicker, data.x, 11)
            compare(dragSpy.count, 1)
            compare([dragSpy.signalArguments[0][0], dragSpy.signalArguments[0][1], dragSpy.signalArguments[0][2]],
                    data.rgb)
            compare(dragSpy.signalArguments[0][3], data.x)
        }

        function test_dragPicksOnlyWhenAsked() {
            for (var p of [dragPicker, pressPicker]) {
                mousePress(p, 5, 5)
                mouseMove(p, 40, 5)
                mouseMove(p, 60, 5)
                mouseRelease(p, 60, 5)
            }
            compare(dragSpy.count, 3)
            compare(dragSpy.signalArguments[2][3], 60)
            compare(pressSpy.count, 1)
            compare(pressSpy.signalArguments[0][3], 5)
        }

        function test_swatchRow() {
            var bar1 = findChild(findChild(borderRow, "swatch1"), "swatchBar")
            verify(bar1.visible)
            verify(!findChild(findChild(borderRow, "swatch0"), "swatchBar").visible)
            compare(bar1.color, Qt.color("#123456"))
            mouseClick(findChild(borderRow, "swatch2"), 7, 14)
            compare(swatchSpy.count, 1)
            compare(swatchSpy.signalArguments[0][0], 2)
            // Three swatches of 15 with the default spacing; the frame style's
            // taller cells.
            compare(borderRow.width, 3 * 15 + 2 * 7)
            compare(findChild(frameRow, "swatch0").height, 23)
            compare(findChild(findChild(frameRow, "swatch0"), "swatchBar").y, 1)
        }

        function test_slideCompletesBeforeTheNext() {
            slide.show()
            verify(frame.visible)
            verify(slide.opening)
            // A close while opening finishes the opening first.
            slide.close()
            compare(openedSpy.count, 1)
            compare(slide.openness, 1)
            verify(slide.closing)
            // A show while closing finishes the closing (the frame hides) first.
            slide.show()
            compare(closedSpy.count, 1)
            verify(frame.visible)
            verify(slide.opening)
            tryCompare(slide, "moving", false)
            compare(slide.openness, 1)
            slide.close()
            tryCompare(slide, "moving", false)
            verify(!frame.visible)
            compare(slide.openness, 0)
        }
    }
}
