/*
 * Provides the pixel-level painting helpers that the skin pictures are built from: a transparent
 * premultiplied canvas, colour arithmetic, rounded-rectangle fills and one-pixel rings, fading
 * lines, and a box blur used to give glyphs a glow. The shape helpers build on each other:
 * fillRounded and strokeRounded draw the path from rounded, strokeCorners clips strokeRounded to
 * four corner squares, and innerGlow repeats strokeRounded at growing insets. Helpers that change
 * the pen, brush, hints or clip save and restore the painter around the change, so callers keep
 * their own state.
 */
#include "draw.h"

#include <QtMath>

namespace skingen {

QImage canvas(int width, int height)
{
    // Format_ARGB32_Premultiplied is the layout boxPass expects when it averages raw channels. The
    // fill makes every pixel start transparent instead of holding uninitialised data.
    QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

QColor withAlpha(QColor c, qreal alpha)
{
    // Scales the existing alpha instead of replacing it, and clamps the result to 0..1: a colour
    // at alpha 0.5 with alpha 0.4 ends at 0.2.
    c.setAlphaF(float(qBound<qreal>(0, c.alphaF() * alpha, 1)));
    return c;
}

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    // Linear interpolation of every channel, alpha included: t = 0 gives a, t = 1 gives b, and
    // black mixed with white at 0.25 gives 0.25 in each colour channel.
    auto lerp = [t](float x, float y) { return float(x + (y - x) * t); };
    QColor c;
    c.setRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
              lerp(a.alphaF(), b.alphaF()));
    return c;
}

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom)
{
    QLinearGradient g(r.left(), r.top(), r.left(), r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    return g;
}

QPainterPath rounded(const QRectF &r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.drawPath(rounded(r, radius));
    p.restore();
}

void strokeRounded(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush)
{
    // The ring between the outer shape and the shape one pixel inside: crisp
    // straight edges on whole pixels and smooth corners.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    QPainterPath ring = rounded(r, radius);
    // The inner shape is inset one pixel on each side, with its radius reduced by one and clamped
    // at 0, so the corners stay concentric and the ring keeps a one-pixel width around them.
    ring.addPath(rounded(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1)));
    ring.setFillRule(Qt::OddEvenFill);
    p.drawPath(ring);
    p.restore();
}

void strokeCorners(QPainter &p, const QRectF &r, qreal radius, const QColor &c, int size)
{
    QPainterPath corners;
    // For a rectangle from x 0 to 1000 with size 26, the squares start at x 0 and x 974; only the
    // parts of the ring inside them survive the clip.
    corners.addRect(r.left(), r.top(), size, size);
    corners.addRect(r.right() - size, r.top(), size, size);
    corners.addRect(r.left(), r.bottom() - size, size, size);
    corners.addRect(r.right() - size, r.bottom() - size, size, size);
    p.save();
    p.setClipPath(corners);
    strokeRounded(p, r, radius, c);
    p.restore();
}

void innerGlow(QPainter &p, const QRectF &r, qreal radius, const QColor &c, int depth)
{
    for (int i = 1; i <= depth; ++i) {
        // Alpha falls with the square of the inset. With depth 3, t is 0.25, 0.5 and 0.75, so the
        // rings get 0.5625, 0.25 and 0.0625 of c's alpha, each ring one pixel further in.
        const qreal t = qreal(i) / (depth + 1);
        const qreal a = (1 - t) * (1 - t);
        strokeRounded(p, r.adjusted(i, i, -i, -i), qMax<qreal>(0, radius - i), withAlpha(c, a));
    }
}

void fadeRow(QPainter &p, int y, int x0, int x1, const QColor &c, qreal fade)
{
    QLinearGradient g(x0, 0, x1, 0);
    // Stops at 0, fade, 1 - fade and 1 give a solid middle and transparent ends, as long as fade
    // stays at or below 0.5 so the stops stay in order. With x0 0, x1 1000 and fade 0.2, the row
    // is solid from x 200 to 800.
    g.setColorAt(0, withAlpha(c, 0));
    g.setColorAt(fade, c);
    g.setColorAt(1 - fade, c);
    g.setColorAt(1, withAlpha(c, 0));
    p.fillRect(QRect(x0, y, x1 - x0, 1), g);
}

void fadeColumn(QPainter &p, int x, int y0, int y1, const QColor &c, qreal fade)
{
    QLinearGradient g(0, y0, 0, y1);
    g.setColorAt(0, withAlpha(c, 0));
    g.setColorAt(fade, c);
    g.setColorAt(1 - fade, c);
    g.setColorAt(1, withAlpha(c, 0));
    p.fillRect(QRect(x, y0, 1, y1 - y0), g);
}

namespace {

// One horizontal box pass over premultiplied ARGB, edges treated as transparent.
void boxPass(const QImage &src, QImage &dst, int radius, bool horizontal)
{
    // Works on rows when horizontal is set and on columns otherwise: lines counts the rows or
    // columns, and len the pixels along each one.
    const int w = src.width(), h = src.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](const QImage &img, int i) -> QRgb {
            return horizontal ? reinterpret_cast<const QRgb *>(img.constScanLine(l))[i]
                              : reinterpret_cast<const QRgb *>(img.constScanLine(i))[l];
        };
        // Starts a running sum over the window centred on pixel 0. Samples outside 0..len-1 are
        // skipped, so they count as transparent zeros while the divisor stays the full window.
        // With radius 1, the first pixel is pixels 0 and 1 summed over 3, so edges fade out.
        int sum[4] = {0, 0, 0, 0};
        for (int i = -radius; i <= radius; ++i) {
            if (i < 0 || i >= len)
                continue;
            const QRgb v = at(src, i);
            sum[0] += qAlpha(v); sum[1] += qRed(v); sum[2] += qGreen(v); sum[3] += qBlue(v);
        }
        for (int i = 0; i < len; ++i) {
            // Adding half the window before dividing rounds to the nearest value: with radius 1, a
            // sum of 10 gives (10 + 1) / 3 = 3. Every channel uses the same divisor, so a
            // premultiplied colour channel never ends above its alpha.
            const QRgb out = qRgba((sum[1] + window / 2) / window, (sum[2] + window / 2) / window,
                                   (sum[3] + window / 2) / window, (sum[0] + window / 2) / window);
            if (horizontal)
                reinterpret_cast<QRgb *>(dst.scanLine(l))[i] = out;
            else
                reinterpret_cast<QRgb *>(dst.scanLine(i))[l] = out;
            // Slides the window: removing pixel i - radius and adding pixel i + radius + 1 leaves
            // the sum covering i + 1 - radius to i + 1 + radius for the next output.
            const int leave = i - radius, enter = i + radius + 1;
            if (leave >= 0) {
                const QRgb v = at(src, leave);
                sum[0] -= qAlpha(v); sum[1] -= qRed(v); sum[2] -= qGreen(v); sum[3] -= qBlue(v);
            }
            if (enter < len) {
                const QRgb v = at(src, enter);
                sum[0] += qAlpha(v); sum[1] += qRed(v); sum[2] += qGreen(v); sum[3] += qBlue(v);
            }
        }
    }
}

} // namespace

QImage blurred(const QImage &src, int radius)
{
    // b starts as a shallow copy of a, with the same size and format. Writing through scanLine
    // detaches it, so each pass reads one image and writes the other. Three
    // horizontal-then-vertical pairs leave the result in a.
    QImage a = src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage b = a;
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(a, b, radius, true);
        boxPass(b, a, radius, false);
    }
    return a;
}

QImage glyphImage(int width, int height, const Glyph &glyph, const QColor &c, qreal glow)
{
    QImage shape = canvas(width, height);
    {
        // The painter is scoped so it has finished with shape before shape is returned or blurred.
        QPainter p(&shape);
        glyph(p, c);
    }
    if (glow <= 0)
        return shape;
    QImage out = canvas(width, height);
    QPainter p(&out);
    // The radius-1 blur goes down first at the glow strength, then the sharp glyph at full opacity
    // on top of it.
    p.setOpacity(glow);
    p.drawImage(0, 0, blurred(shape, 1));
    p.setOpacity(1);
    p.drawImage(0, 0, shape);
    return out;
}

void drawImage(QPainter &p, const QImage &img, int x, int y)
{
    p.drawImage(QPoint(x, y), img);
}

} // namespace skingen
