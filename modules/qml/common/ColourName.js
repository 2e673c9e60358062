.pragma library

// A spoken name for a colour: one of thirteen words, by hue, with lightness
// telling black, grey and white apart and brown, pink from orange and red.
// The hex code said beside it tells close colours apart; the word only has
// to put a listener in the right family.

// Hue sectors in degrees, each up to (not including) its end.
var hues = [
    { end: 15, word: "Red" }, { end: 45, word: "Orange" }, { end: 70, word: "Yellow" },
    { end: 165, word: "Green" }, { end: 195, word: "Cyan" }, { end: 255, word: "Blue" },
    { end: 285, word: "Purple" }, { end: 320, word: "Magenta" }, { end: 345, word: "Pink" },
    { end: 360, word: "Red" }
]

function clamp(v) {
    var n = Number(v)
    return isNaN(n) ? 0 : Math.max(0, Math.min(255, Math.round(n)))
}

// The English word; the language packs' [status] entry is "colour" + word.
function family(r, g, b) {
    r = clamp(r) / 255; g = clamp(g) / 255; b = clamp(b) / 255
    var max = Math.max(r, g, b), min = Math.min(r, g, b)
    var chroma = max - min
    var light = (max + min) / 2
    var saturation = chroma === 0 ? 0 : chroma / (1 - Math.abs(2 * light - 1))
    if (light < 0.1)
        return "Black"
    if (chroma < 0.1 || saturation < 0.15)
        return light > 0.85 ? "White" : light < 0.2 ? "Black" : "Grey"
    var hue
    if (max === r)
        hue = 60 * (((g - b) / chroma) % 6)
    else if (max === g)
        hue = 60 * ((b - r) / chroma + 2)
    else
        hue = 60 * ((r - g) / chroma + 4)
    if (hue < 0)
        hue += 360
    var word = "Red"
    for (var i = 0; i < hues.length; ++i) {
        if (hue < hues[i].end) {
            word = hues[i].word
            break
        }
    }
    // Dark orange and yellow read as brown, light red as pink.
    if ((word === "Orange" || word === "Yellow") && light < 0.35)
        return "Brown"
    if (word === "Red" && light > 0.75)
        return "Pink"
    return word
}

// "#RRGGBB", as colour pickers write it.
function hex(r, g, b) {
    var part = function (v) {
        var s = clamp(v).toString(16).toUpperCase()
        return s.length < 2 ? "0" + s : s
    }
    return "#" + part(r) + part(g) + part(b)
}
