.pragma library
// The texts a part of the scene shows, for the legibility tests: every
// visible text item with its glyph box in the coordinates of `window`.

function isText(item) {
    return item.color !== undefined && item.font !== undefined && item.contentWidth !== undefined
}

function effectiveOpacity(item) {
    var o = 1
    for (var p = item; p; p = p.parent)
        o *= p.opacity
    return o
}

// The box the glyphs take inside the text item.
function glyphBox(t, window) {
    var w = Math.min(t.contentWidth, t.width)
    var h = Math.min(t.contentHeight, t.height)
    var x = t.leftPadding !== undefined ? t.leftPadding : 0
    if (t.horizontalAlignment === 4 /* AlignHCenter */)
        x = (t.width - w) / 2
    else if (t.horizontalAlignment === 2 /* AlignRight */)
        x = t.width - w - (t.rightPadding !== undefined ? t.rightPadding : 0)
    var y = t.topPadding !== undefined ? t.topPadding : 0
    if (t.verticalAlignment === 128 /* AlignVCenter */)
        y = (t.height - h) / 2
    else if (t.verticalAlignment === 64 /* AlignBottom */)
        y = t.height - h
    return t.mapToItem(window, x, y, w, h)
}

// Painted at all: inside the window and every clipping part above it.
function isShown(item, box, window) {
    if (box.width < 1 || box.height < 1)
        return false
    var cx = box.x + box.width / 2
    var cy = box.y + box.height / 2
    if (cx < 0 || cy < 0 || cx >= window.width || cy >= window.height)
        return false
    for (var p = item.parent; p; p = p.parent) {
        if (!p.clip)
            continue
        var r = p.mapToItem(window, 0, 0, p.width, p.height)
        if (cx < r.x || cy < r.y || cx >= r.x + r.width || cy >= r.y + r.height)
            return false
    }
    return true
}

function collect(item, window, out) {
    if (!item.visible)
        return out
    if (isText(item) && item.text !== "" && effectiveOpacity(item) > 0 && item.color.a > 0) {
        var box = glyphBox(item, window)
        if (isShown(item, box, window))
            out.push({ item: item, box: box })
    }
    for (var i = 0; i < item.children.length; ++i)
        collect(item.children[i], window, out)
    return out
}
