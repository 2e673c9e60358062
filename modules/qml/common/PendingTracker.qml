import QtQml

// What a page holds that is not applied yet: its state as its Apply would
// send it, against the state last applied or read. One item is one thing a
// user sees change (a key, a colour, a setting), so the count says how many.
QtObject {
    // The page, whose pendingSnapshot() gives its state as a flat list of
    // numbers or strings.
    property var page: null
    // Null until the page has read its state: nothing to compare with yet.
    property var applied: null
    property int count: 0

    function markApplied() {
        applied = page ? page.pendingSnapshot() : null
        count = 0
    }

    function refresh() {
        if (!page || applied === null) {
            count = 0
            return
        }
        var now = page.pendingSnapshot()
        var base = applied
        var common = Math.min(now.length, base.length)
        var n = Math.max(now.length, base.length) - common
        for (var i = 0; i < common; ++i) {
            if (now[i] !== base[i])
                ++n
        }
        count = n
    }
}
