.pragma library

// The interface's English string table, in force until a language pack is
// chosen. Entry 0 is the font family; packs fill the same positions.
var table = [
    "Arial", "OPTIONS", "LOOP", "SPEED", "BRIGHTNESS", "DIRECTION",
    "PAINTING", "EFFECTS", "USER DEFINE 1", "USER DEFINE 2", "USER DEFINE 3", "USER DEFINE 4",
    "USER DEFINE 5", "STATIC", "BREATHING", "WAVE", "INDUCTION DARKEN", "MARQUEE",
    "RIPPLE", "INDUCTION BRIGHTEN", "NEON", "MARQUEE COLORFUL", "RAINING", "MARQUEE CIRCLE",
    "SPOTLIGHT", "ROTATION", "SKIN", "SOUND", "ANIMATED", "LANGUAGE",
    "BACKGROUND", "ON", "OFF", "TEXT", "SIZE", "COLOR",
    "BRIGHTNESS", "NORMAL", "LARGER", "SKIN 1", "SKIN 2", "SKIN 3",
    "SKIN 4", "SKIN 5", "MACRO", "ACTION", "KEYBOARD", "MOUSE",
    "MEDIA", "COMBO KEY", "MACRO", "LEFT", "RIGHT", "MIDDLE",
    "B4", "B5", "NEXT TRACK", "PREVIOUS TRACK", "STOP", "PLAY / PAUSE",
    "MUTE", "VOLUME UP", "VOLUME DOWN", "MEDIA SELECT", "MAIL", "CALCULATOR",
    "MY COMPUTER", "WWW SEARCH", "WWW HOME", "WWW BACK", "WWW FORWARD", "WWW STOP",
    "WWW REFRESH", "WWW FAVORITES", "KEY", "MACRO", "COLOR", "RESET",
    "CANCEL", "GAMING MODE", "DELETE", "CUT", "PASTE", "COPY",
    "LOAD", "SAVE", "SENSOR", "LED POWER ON", "TWINKLING", "GLIDING",
    "FINGER MOVING", "VERTICAL FLIPPING", "YO-YO", "FIRE KEY", "TRIPLE CLICK", "DPI SWITCH",
    "NORMAL PLAY", "TIMES", "ALWAYS REPEAT", "REPEAT ON PRESSED", "POLLING RATE", "CURSOR SPEED",
    "VERTICAL SCROLL SPEED", "DOUBLE CLICK SPEED", "DPI LEVEL", "DPI INDICATOR LED", "DEFAULT", "APPLY",
    "SCROLL SWAP", "SCROLL UP", "SCROLL DOWN", "LED CONTROL", "RENAME", "ALL RESET",
    "ALL SAVE"
]

// Entry n of the current table, or the built-in text where the table has none.
function text(list, n) {
    if (list && n < list.length && list[n] !== undefined && String(list[n]) !== "")
        return String(list[n])
    return n >= 0 && n < table.length ? table[n] : ""
}
