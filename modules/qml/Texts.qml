pragma Singleton
import QtQuick
import "basic/BuiltinStrings.js" as Builtin

// The texts of the language in force, by the fixed numbers language packs use.
QtObject {
    // Entry 0 is the font family; the settings page sets the table.
    property var strings: Builtin.strings()
    // Traditional Chinese: a few controls carry their own texts for it.
    property bool isTw: false

    // The native side's sentences by name in the same language; the root
    // fills it whenever the language changes.
    property var sentences: ({})

    // A native sentence by name, else its English; %1.. take values in one pass.
    function sentence(key, english, values) {
        var s = sentences && sentences[key] ? String(sentences[key]) : english
        var list = values || []
        return s.replace(/%(\d+)/g, function (all, n) {
            var i = Number(n) - 1
            return i >= 0 && i < list.length ? String(list[i]) : all
        })
    }

    // Entry n; an entry the table lacks (beyond its end, or empty) falls back
    // on English rather than leaving a blank label.
    function text(n) {
        var list = strings
        var s = list && n < list.length ? list[n] : undefined
        if (s !== undefined && s !== null && String(s) !== "")
            return String(s)
        var english = Builtin.table
        return n >= 0 && n < english.length ? english[n] : ""
    }
}
