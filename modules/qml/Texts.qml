pragma Singleton
import QtQuick
import "basic/BuiltinStrings.js" as Builtin

// The texts of the language in force, by the fixed numbers language packs use.
QtObject {
    // Entry 0 is the font family; the settings page sets the table.
    property var strings: Builtin.strings()
    // Traditional Chinese: a few controls carry their own texts for it.
    property bool isTw: false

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

    // Entry n with its %1 filled in: a frame around a name ("KEY 【 %1 】").
    function fill(n, value) {
        return text(n).split("%1").join(String(value))
    }

    // Entry n around its %1, as [before, after], for a frame drawn around a
    // field; an entry without %1 goes wholly before.
    function around(n) {
        var parts = text(n).split("%1")
        return [parts[0], parts.slice(1).join("")]
    }

    // A sentence of the language pack's [status] group by name, %1.. filled
    // with values, else its English; follows a change of language.
    function status(key, english, values) {
        void strings
        return ui_View.statusText(key, english, values ? values : [])
    }

    // "1 key", "5 keys" and the like: `unit` is "keys", "colours" or "settings".
    function counted(unit, n) {
        var one = { keys: ["pendingKey", "1 key"], colours: ["pendingColour", "1 colour"],
                    settings: ["pendingSetting", "1 setting"] }
        var many = { keys: ["pendingKeys", "%1 keys"], colours: ["pendingColours", "%1 colours"],
                     settings: ["pendingSettings", "%1 settings"] }
        var entry = n === 1 ? one[unit] : many[unit]
        return entry ? status(entry[0], entry[1], [String(n)]) : String(n)
    }
}
