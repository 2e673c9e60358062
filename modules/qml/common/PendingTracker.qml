import QtQml
import ".."

// What a page holds that is not applied yet: its state as its Apply would
// send it, against the state last applied or read. The page's
// pendingUnits() splits that state into runs of one kind ("settings",
// "colours", "keys"); a run with `wrap` counts a key once however many of
// its pictures changed, so that the count says what a user changed.
QtObject {
    // The page, whose pendingSnapshot() gives its state as a flat list of
    // numbers or strings.
    property var page: null
    // Null until the page has read its state: nothing to compare with yet.
    property var applied: null
    property int count: 0
    // The count by kind, e.g. { keys: 5, colours: 2 }.
    property var parts: ({})

    function markApplied() {
        applied = page ? page.pendingSnapshot() : null
        count = 0
        parts = {}
    }

    function refresh() {
        if (!page || applied === null) {
            count = 0
            parts = {}
            return
        }
        var now = page.pendingSnapshot()
        var base = applied
        var units = page.pendingUnits ? page.pendingUnits() : [{ unit: "settings", length: now.length }]
        var byUnit = {}
        var total = 0
        var start = 0
        for (var u = 0; u < units.length; ++u) {
            var run = units[u]
            // The last run takes whatever is left, lengths that grew included.
            var end = u === units.length - 1 ? Math.max(now.length, base.length) : start + run.length
            var seen = {}
            var n = 0
            for (var i = start; i < end; ++i) {
                if (i < now.length && i < base.length && now[i] === base[i])
                    continue
                var id = run.wrap ? (i - start) % run.wrap : i
                if (seen[id])
                    continue
                seen[id] = true
                ++n
            }
            if (n > 0)
                byUnit[run.unit] = (byUnit[run.unit] || 0) + n
            total += n
            start = end
        }
        parts = byUnit
        count = total
    }

    // "COLOR (5 keys, 2 colours)" for the questions and the refusals.
    function describe(label) {
        var words = []
        for (var unit of ["keys", "colours", "settings"]) {
            if (parts[unit])
                words.push(Texts.counted(unit, parts[unit]))
        }
        return label + " (" + words.join(", ") + ")"
    }
}
