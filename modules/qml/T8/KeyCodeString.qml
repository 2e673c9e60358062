import QtQuick
import Korvan.Formats

// Key-name tables shared by the key, macro and lighting pages: names and HID
// usage codes both ways, matrix slots and their default codes both ways, and
// the five mouse buttons. Every lookup gives undefined for what it does not hold.
QtObject {
    id: _KeyCodeString

    property var nameToCode: ({})
    property var codeToName: ({})
    property var matrixToCode: ({})
    property var codeToMatrix: ({})
    readonly property var mouseNameToCode: ({ "MS-L": 0xF0, "MS-R": 0xF1, "MS-M": 0xF2, "MS-B4": 0xF3, "MS-B5": 0xF4 })
    readonly property var mouseCodeToName: ({ 240: "MS-L", 241: "MS-R", 242: "MS-M", 243: "MS-B4", 244: "MS-B5" })

    function initUI(hw, names, codes) {
        var n2c = {}, c2n = {}
        var count = Math.min(names ? names.length : 0, codes ? codes.length : 0)
        for (var i = 0; i < count; ++i) {
            var code = Number(codes[i])
            n2c[String(names[i])] = code
            c2n[code] = String(names[i])
        }
        nameToCode = n2c
        codeToName = c2n

        if (!hw || hw.length === 0)
            return
        var m2c = {}, c2m = {}
        var keys = HardwareList.keys(hw)
        for (var k = 0; k < keys.length; ++k) {
            m2c[keys[k].matrix] = keys[k].code
            c2m[keys[k].code] = keys[k].matrix
        }
        matrixToCode = m2c
        codeToMatrix = c2m
    }

    function lookup(table, key) {
        return table.hasOwnProperty(key) ? table[key] : undefined
    }

    function strTokeycode(name) { return lookup(nameToCode, name) }
    function keycodeTostr(code) { return lookup(codeToName, Number(code)) }
    function matrixTokeycode(matrix) { return lookup(matrixToCode, Number(matrix)) }
    function keycodeTomatrix(code) { return lookup(codeToMatrix, Number(code)) }
    function strTomousecode(name) { return lookup(mouseNameToCode, name) }
    function mousecodeTostr(code) { return lookup(mouseCodeToName, Number(code)) }
}
