/*
 * Draws a skin's pictures from one of two colour palettes. palette picks the colours for a skin
 * number, and pictures returns an ordered list of output paths, each paired with a function that
 * paints its picture when called. Pictures are layered from a few building blocks (a raised panel,
 * a recessed well and a lit control) on top of the draw.h helpers. Small symbol functions are
 * wrapped as Glyph values and drawn in plain or glowing form. Each drawing function keeps its own
 * copy of the palette, and key-cap pictures are added once per shape in the size map, in ascending
 * shape order.
 */
#include "skin.h"

#include "draw.h"

#include <QtMath>

namespace skingen {

namespace {

// Corner radii in pixels. Shapes inset inside a border use the radius minus one so their corners
// stay concentric with the border.
constexpr qreal kWindowRadius = 10;   // the translucent window's corners
constexpr qreal kPanelRadius = 6;     // page and menu panels
constexpr qreal kControlRadius = 3;   // buttons, fields, tracks
constexpr qreal kKeyRadius = 4;       // key caps

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

// ---------------------------------------------------------------- building blocks

// A raised panel: vertical gradient, light catching the top edge, neutral border.
void panel(QPainter &p, const QRectF &r, qreal radius, const Palette &c)
{
    // The order matters: the fill comes first, then the highlight clipped one pixel inside so it
    // cannot cover the border, and the border ring last, on top of both.
    fillRounded(p, r, radius, vertical(r, c.panelTop, c.panelBottom));
    p.save();
    p.setClipPath(rounded(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1)));
    // A faint white highlight on the first row inside the top border, fading out over 15 percent
    // of the width at each end.
    fadeRow(p, int(r.top()) + 1, int(r.left()), int(r.right()), withAlpha(kWhite, 0.07), 0.15);
    p.restore();
    // The border goes from the line colour lightened by 8 percent at the top to the same colour
    // darkened by 30 percent at the bottom.
    strokeRounded(p, r, radius, vertical(r, mix(c.line, kWhite, 0.08), mix(c.line, kBlack, 0.3)));
}

// A recessed field: darker than its surroundings, shadow under the top edge.
void well(QPainter &p, const QRectF &r, qreal radius, const Palette &c)
{
    // The fill runs from the well colour mixed 25 percent towards black at the top to the plain
    // well colour at the bottom, the reverse of panel's direction.
    fillRounded(p, r, radius, vertical(r, mix(c.well, kBlack, 0.25), c.well));
    p.save();
    p.setClipPath(rounded(r.adjusted(1, 1, -1, -1), qMax<qreal>(0, radius - 1)));
    // A 45 percent black row just under the top border, clipped so it follows the rounded inside
    // edge.
    p.fillRect(QRectF(r.left(), r.top() + 1, r.width(), 1), withAlpha(kBlack, 0.45));
    p.restore();
    // The border is the reverse of panel's: darker at the top and lighter at the bottom, as a
    // recess would be.
    strokeRounded(p, r, radius, vertical(r, mix(c.line, kBlack, 0.25), mix(c.line, kWhite, 0.06)));
}

// A lit control: accent tinted body, accent border, soft inner glow.
void litControl(QPainter &p, const QRectF &r, qreal radius, const Palette &c, qreal tint = 0.22)
{
    // tint sets how far the top colour moves towards the accent, and 0.6 of it sets the bottom.
    // With the default 0.22, that is 22 percent at the top and 13.2 percent at the bottom.
    fillRounded(p, r, radius, vertical(r, mix(c.panelTop, c.accent, tint), mix(c.panelBottom, c.accentDeep, tint * 0.6)));
    p.save();
    // The glow is clipped to the whole shape, not one pixel in, because the accent border drawn
    // last covers the outer ring anyway.
    p.setClipPath(rounded(r, radius));
    innerGlow(p, r, radius, withAlpha(c.accent, 0.35), 3);
    fadeRow(p, int(r.top()) + 1, int(r.left()), int(r.right()), withAlpha(kWhite, 0.18), 0.15);
    p.restore();
    strokeRounded(p, r, radius, c.accent);
}

// Uses the same layering as glyphImage, with a chosen blur radius and strength: the blurred copy
// sits underneath at the strength's opacity, and the sharp shape goes on top at full opacity.
QImage withGlow(const QImage &shape, int radius, qreal strength)
{
    QImage out = canvas(shape.width(), shape.height());
    QPainter p(&out);
    p.setOpacity(strength);
    p.drawImage(0, 0, blurred(shape, radius));
    p.setOpacity(1);
    p.drawImage(0, 0, shape);
    return out;
}

QPen roundPen(const QColor &c, qreal width)
{
    // Round caps and joins soften the ends and corners of the line glyphs.
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// ---------------------------------------------------------------- glyphs (22 x 22 unless said)

void gearGlyph(QPainter &p, const QColor &c, QPointF centre, qreal outer)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    // The body circle is 0.74 of the outer radius. Each tooth is a rectangle reaching from the
    // centre to the outer radius, rotated in 45-degree steps, so the eight teeth stick out past
    // the body. With outer 7, the body radius is 5.18, a tooth is 2.38 wide and the hole radius is
    // 2.24.
    const qreal inner = outer * 0.74;
    body.addEllipse(centre, inner, inner);
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(i * 45);
        QPainterPath tooth;
        const qreal w = outer * 0.34;
        tooth.addRoundedRect(QRectF(-w / 2, -outer, w, outer), 0.6, 0.6);
        teeth.addPath(t.map(tooth));
    }
    // Uniting and then subtracting gives a single path, so overlaps between the teeth and the body
    // are painted once and the hole is left empty.
    body = body.united(teeth);
    QPainterPath hole;
    hole.addEllipse(centre, outer * 0.32, outer * 0.32);
    body = body.subtracted(hole);
    p.fillPath(body, c);
}

void keyGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(4, 4, 14, 14), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(c, 0.55));
    p.drawRoundedRect(QRectF(7, 7, 8, 6), 1.5, 1.5);
}

void macroGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 11), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF play;
    // A play triangle inside the 7-pixel circle around (11, 11).
    play << QPointF(9, 7.5) << QPointF(15, 11) << QPointF(9, 14.5);
    p.drawPolygon(play);
}

QPainterPath dropPath()
{
    QPainterPath drop;
    // The path starts and ends at the tip (11, 3) and swells out to x 16.5 and 5.5 at the sides,
    // with its bottom at y 18.5.
    drop.moveTo(11, 3);
    drop.cubicTo(11, 3, 16.5, 9.5, 16.5, 13);
    drop.cubicTo(16.5, 16.3, 14, 18.5, 11, 18.5);
    drop.cubicTo(8, 18.5, 5.5, 16.3, 5.5, 13);
    drop.cubicTo(5.5, 9.5, 11, 3, 11, 3);
    drop.closeSubpath();
    return drop;
}

void colourGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath drop = dropPath();
    // The drop is filled with c at 30 percent of its alpha, then outlined in full colour.
    p.fillPath(drop, withAlpha(c, 0.3));
    p.setPen(QPen(c, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(drop);
    // Light from the top left on the drop's belly.
    p.setPen(roundPen(c, 1.5));
    // Qt arc angles are in sixteenths of a degree, so this arc starts at 150 degrees and sweeps 70
    // degrees.
    p.drawArc(QRectF(8, 11, 5, 5), 150 * 16, 70 * 16);
}

void resetGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 2));
    p.setBrush(Qt::NoBrush);
    // Sweeps 290 of 360 degrees from 100 degrees, leaving a 70-degree gap where the arrow head
    // sits.
    p.drawArc(QRectF(5, 5, 12, 12), 100 * 16, 290 * 16);
    // Arrow head at the arc's start (100 degrees, running counter-clockwise).
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    QPolygonF head;
    head << QPointF(12.6, 1.8) << QPointF(12.6, 8.4) << QPointF(8.2, 5.1);
    p.drawPolygon(head);
}

void checkGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 2.2));
    QPolygonF tick;
    tick << QPointF(5.5, 11.5) << QPointF(9.2, 15.2) << QPointF(16.5, 7);
    p.drawPolyline(tick);
}

void plusGlyph(QPainter &p, const QColor &c)
{
    // Two 2-pixel bars on whole pixels cross at x 10..11, y 10..11, so no antialiasing is needed.
    p.fillRect(QRect(10, 5, 2, 12), c);
    p.fillRect(QRect(5, 10, 12, 2), c);
}

void trashGlyph(QPainter &p, const QColor &c, bool solid)
{
    p.fillRect(QRect(9, 3, 4, 2), c);    // handle
    p.fillRect(QRect(5, 5, 12, 2), c);   // lid
    if (solid) {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath body;
        body.addRoundedRect(QRectF(6, 8, 10, 11), 1.5, 1.5);
        p.fillPath(body, c);
        // Clear mode makes the covered pixels transparent, which punches two slits through the
        // filled body. Switching back to SourceOver keeps later drawing with this painter blending
        // normally.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(9, 10, 1, 6), Qt::transparent);
        p.fillRect(QRect(12, 10, 1, 6), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        // The outline version builds the can from two side walls, a floor and a short centre bar,
        // all on whole pixels.
        p.fillRect(QRect(6, 8, 2, 10), c);
        p.fillRect(QRect(14, 8, 2, 10), c);
        p.fillRect(QRect(6, 17, 10, 2), c);
        p.fillRect(QRect(10, 10, 2, 5), withAlpha(c, 0.8));
    }
}

void recordGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(11, 11), 5.5, 5.5);
    p.setBrush(withAlpha(kWhite, 0.35));
    p.drawEllipse(QPointF(9.5, 9.2), 1.6, 1.3);
}

void stopGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(6, 6, 10, 10), 1.5, 1.5);
}

void scissorsGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 2));
    p.drawLine(QPointF(8.6, 12.6), QPointF(15, 3.5));
    p.drawLine(QPointF(13.4, 12.6), QPointF(7, 3.5));
    QPainterPath rings;
    rings.addEllipse(QPointF(6.5, 15.5), 3.3, 3.3);
    rings.addEllipse(QPointF(15.5, 15.5), 3.3, 3.3);
    rings.addEllipse(QPointF(6.5, 15.5), 1.4, 1.4);
    rings.addEllipse(QPointF(15.5, 15.5), 1.4, 1.4);
    // Odd-even filling makes each inner circle a hole in its outer circle, which leaves two rings
    // as handles.
    rings.setFillRule(Qt::OddEvenFill);
    p.fillPath(rings, c);
    p.setPen(Qt::NoPen);
}

void clipboardGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath board;
    board.addRoundedRect(QRectF(4, 4, 14, 16), 2, 2);
    p.fillPath(board, c);
    // The cleared areas cut the clip's gap and three written lines out of the board. The clip is
    // then painted back into the gap, leaving a one-pixel transparent margin at its sides and
    // bottom.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillRect(QRect(7, 2, 8, 5), Qt::transparent);   // gap around the clip
    p.fillRect(QRect(7, 10, 8, 1), Qt::transparent);  // written lines
    p.fillRect(QRect(7, 13, 8, 1), Qt::transparent);
    p.fillRect(QRect(7, 16, 5, 1), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.fillRect(QRect(8, 2, 6, 4), c);                 // the clip
}

void copyGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3.75, 2.75, 10.5, 12.5), 1.5, 1.5);
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // In Clear mode only the covered area matters. The cleared rectangle is larger than the front
    // sheet, so the back outline is erased where the sheets overlap and in a margin around the
    // front.
    p.drawRoundedRect(QRectF(6, 5, 14, 16), 2.5, 2.5);   // keeps the back sheet apart
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setBrush(c);
    p.drawRoundedRect(QRectF(8, 7, 10, 13), 1.5, 1.5);
}

void dashGlyph(QPainter &p, const QColor &c)
{
    // Placed for the 30 by 24 app buttons: the dash covers x 10 to 19 on rows 11 and 12, around
    // the button centre (15, 12).
    p.fillRect(QRect(10, 11, 10, 2), c);
}

void crossGlyph(QPainter &p, const QColor &c)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c, 1.8));
    // Both strokes span x 11 to 19 and y 8 to 16 and cross at (15, 12), the centre of a 30 by 24
    // button.
    p.drawLine(QPointF(11, 8), QPointF(19, 16));
    p.drawLine(QPointF(19, 8), QPointF(11, 16));
}

// ---------------------------------------------------------------- window

QImage background(const Palette &c, bool rich)
{
    // The whole window at 1000 by 600. Every later layer is clipped to the same rounded shape, so
    // the corners stay transparent.
    QImage img = canvas(1000, 600);
    QPainter p(&img);
    const QRectF r(0, 0, 1000, 600);
    fillRounded(p, r, kWindowRadius, vertical(r, c.winTop, c.winBottom));
    p.setClipPath(rounded(r, kWindowRadius));

    // Light falls from above the top bar.
    QRadialGradient top(500, -120, 620);
    // The centre sits 120 pixels above the window with radius 620, so only the lower part of the
    // circle reaches in, and the tint is gone by y 500. The rich variant is brighter, at 10
    // percent against 6.
    top.setColorAt(0, withAlpha(c.accent, rich ? 0.10 : 0.06));
    top.setColorAt(1, withAlpha(c.accent, 0));
    p.fillRect(r, top);

    if (rich) {
        // A faint honeycomb, visible round the lower middle where the keyboard sits.
        QImage hex = canvas(1000, 600);
        {
            QPainter h(&hex);
            h.setRenderHint(QPainter::Antialiasing);
            h.setPen(QPen(c.accent, 1));
            // Pointy-topped hexagons with circumradius 18. Columns are R times the square root of
            // 3 apart, about 31.2 pixels, and rows are 1.5 R = 27 apart. Odd rows are shifted by
            // half a column so the cells interlock.
            const qreal R = 18, w = R * qSqrt(3.0);
            // Both loops start at -1 and run two past the last full row or column, so cells that
            // only partly enter the image are drawn too. For row -1, row % 2 is -1, which still
            // counts as odd.
            for (int row = -1; row < 600 / (1.5 * R) + 2; ++row) {
                for (int col = -1; col < 1000 / w + 2; ++col) {
                    const QPointF centre(col * w + (row % 2 ? w / 2 : 0), row * 1.5 * R);
                    QPolygonF hexagon;
                    for (int k = 0; k < 6; ++k) {
                        const qreal a = qDegreesToRadians(60.0 * k - 30);
                        hexagon << centre + QPointF(R * qCos(a), R * qSin(a));
                    }
                    h.drawPolygon(hexagon);
                }
            }
            // DestinationIn keeps the drawn lines only as far as the mask's alpha allows: full at
            // (500, 420), 45 percent about 286 pixels out, and nothing past 520. The layer is then
            // laid down at 9 percent opacity.
            h.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            QRadialGradient mask(500, 420, 520);
            mask.setColorAt(0, withAlpha(kWhite, 1));
            mask.setColorAt(0.55, withAlpha(kWhite, 0.45));
            mask.setColorAt(1, withAlpha(kWhite, 0));
            h.fillRect(hex.rect(), mask);
        }
        p.setOpacity(0.09);
        p.drawImage(0, 0, hex);
        p.setOpacity(1);
        // A floor glow under the keyboard.
        QRadialGradient floor(500, 520, 420);
        floor.setColorAt(0, withAlpha(c.accent, 0.10));
        floor.setColorAt(1, withAlpha(c.accent, 0));
        p.save();
        // Scaling y by 0.45 about (500, 520) squeezes the gradient into an ellipse 420 wide and
        // 189 high on each side. The fill rectangle lies in the scaled space: y 0 to 1400 maps to
        // image rows 286 to 916, which covers the ellipse's rows 331 to 709.
        p.translate(500, 520);
        p.scale(1, 0.45);
        p.translate(-500, -520);
        p.fillRect(QRectF(0, 0, 1000, 1400), floor);
        p.restore();
    }

    QRadialGradient vignette(500, 300, 640);
    // The vignette stays clear out to about 352 pixels from the centre, then darkens to 35 percent
    // black at 640, so mainly the corners dim.
    vignette.setColorAt(0.55, withAlpha(kBlack, 0));
    vignette.setColorAt(1, withAlpha(kBlack, 0.35));
    p.fillRect(r, vignette);
    return img;
}

void windowRing(QPainter &p, const Palette &c)
{
    const QRectF r(0, 0, 1000, 600);
    // A one-pixel outline in the line colour pulled 35 percent towards the accent at 90 percent
    // alpha, with full accent on the outline inside the 26-pixel corner squares.
    strokeRounded(p, r, kWindowRadius, withAlpha(mix(c.line, c.accent, 0.35), 0.9));
    strokeCorners(p, r, kWindowRadius, c.accent, 26);
}

QImage frameBackground(const Palette &c)
{
    QImage img = canvas(1000, 600);
    QPainter p(&img);
    const QRectF r(0, 0, 1000, 600);
    p.setClipPath(rounded(r, kWindowRadius));
    // The 40-pixel top band and the 56-pixel bottom band match the heights bar is called with, and
    // rows 39 and 544 get the accent rule.
    p.fillRect(QRect(0, 0, 1000, 40), vertical(QRectF(0, 0, 1000, 40), withAlpha(kWhite, 0.05), withAlpha(kWhite, 0.015)));
    p.fillRect(QRect(0, 544, 1000, 56), vertical(QRectF(0, 544, 1000, 56), withAlpha(kWhite, 0.015), withAlpha(kWhite, 0.04)));
    fadeRow(p, 39, 0, 1000, withAlpha(c.accent, 0.35), 0.3);
    fadeRow(p, 544, 0, 1000, withAlpha(c.accent, 0.35), 0.3);
    // Clipping is switched off before drawing the ring, which lies on the window's outermost
    // pixels, so the ring is drawn whole.
    p.setClipping(false);
    windowRing(p, c);
    // Brand notch in the middle of the top and bottom edges.
    p.fillRect(QRect(440, 0, 120, 2), c.accent);
    p.fillRect(QRect(470, 598, 60, 2), withAlpha(c.accent, 0.7));
    return img;
}

QImage decoration(const Palette &c)
{
    QImage shape = canvas(130, 56);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fade(0, 0, 130, 0);
        // Pen strength rises from 15 percent at the left to full accent by 35 percent of the
        // width.
        fade.setColorAt(0, withAlpha(c.accent, 0.15));
        fade.setColorAt(0.35, c.accent);
        fade.setColorAt(1, c.accent);
        p.setPen(QPen(QBrush(fade), 1));
        QPolygonF main;
        // Half-pixel y values put the 1-pixel pen on pixel centres, so the horizontal runs stay
        // one pixel sharp.
        main << QPointF(4, 40.5) << QPointF(26, 40.5) << QPointF(48, 18.5) << QPointF(126, 18.5);
        p.drawPolyline(main);
        QLinearGradient dim(0, 0, 130, 0);
        dim.setColorAt(0, withAlpha(c.accent, 0));
        dim.setColorAt(0.5, withAlpha(c.accent, 0.45));
        dim.setColorAt(1, withAlpha(c.accent, 0.2));
        p.setPen(QPen(QBrush(dim), 1));
        QPolygonF second;
        second << QPointF(18, 46.5) << QPointF(32, 46.5) << QPointF(52, 26.5) << QPointF(96, 26.5);
        p.drawPolyline(second);
        // Slanted ticks and a node where the line bends.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 4; ++i) {
            QPolygonF tick;
            const qreal x = 100 + i * 7;
            tick << QPointF(x, 31) << QPointF(x + 3, 31) << QPointF(x + 6, 24) << QPointF(x + 3, 24);
            // Tick alpha steps through 0.25, 0.47, 0.69 and 0.91 from left to right.
            p.setBrush(withAlpha(c.accent, 0.25 + 0.22 * i));
            p.drawPolygon(tick);
        }
        p.setBrush(c.accent);
        // A 4-pixel square centred near the bend at (48, 18.5).
        p.drawRect(QRectF(46, 17, 4, 4));
        p.fillRect(QRect(122, 12, 4, 2), c.accent);
        p.fillRect(QRect(110, 12, 8, 2), withAlpha(c.accent, 0.5));
    }
    // The glow uses blur radius 2 at 80 percent strength; decoration2 is this picture mirrored
    // left to right.
    return withGlow(shape, 2, 0.8);
}

QImage emblem(const Palette &c)
{
    QImage shape = canvas(260, 52);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centre(130, 26);
        // A flat-topped hexagon around a key cap seen from above.
        QPolygonF hexagon;
        for (int k = 0; k < 6; ++k) {
            // Angles starting at 0 in 60-degree steps put two corners on the horizontal axis,
            // which gives a flat top. Radius 21 spans y from about 7.8 to 44.2 around row 26.
            const qreal a = qDegreesToRadians(60.0 * k);
            hexagon << centre + QPointF(21 * qCos(a), 21 * qSin(a));
        }
        QLinearGradient body(0, 5, 0, 47);
        body.setColorAt(0, withAlpha(c.accent, 0.22));
        body.setColorAt(1, withAlpha(c.accentDeep, 0.08));
        p.setBrush(body);
        p.setPen(QPen(c.accent, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPolygon(hexagon);
        // The core: an inner ring and a lit diamond, light from above.
        QPolygonF ring;
        for (int k = 0; k < 6; ++k) {
            const qreal a = qDegreesToRadians(60.0 * k);
            ring << centre + QPointF(13 * qCos(a), 13 * qSin(a));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(withAlpha(c.accent, 0.5), 1));
        p.drawPolygon(ring);
        QPolygonF diamond;
        diamond << QPointF(130, 17) << QPointF(138, 26) << QPointF(130, 35) << QPointF(122, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(vertical(QRectF(122, 17, 16, 18), mix(c.accent, kWhite, 0.6), c.accent));
        p.drawPolygon(diamond);
        QPolygonF shade;
        // The shade covers the diamond's lower half, from its middle row to its bottom tip, so the
        // diamond looks lit from above.
        shade << QPointF(130, 26) << QPointF(138, 26) << QPointF(130, 35) << QPointF(122, 26);
        p.setBrush(withAlpha(c.accentDeep, 0.55));
        p.drawPolygon(shade);
        // Wings: two strokes either side, fading outwards.
        for (int side : {-1, 1}) {
            // side is -1 for the left wing and 1 for the right, and every x is 130 plus side times
            // an offset, so one block draws both mirror images. The gradient holds full accent for
            // 45 percent of the 128 pixels and then fades to nothing.
            QLinearGradient fade(130, 0, 130 + side * 128, 0);
            fade.setColorAt(0, c.accent);
            fade.setColorAt(0.45, c.accent);
            fade.setColorAt(1, withAlpha(c.accent, 0));
            p.setPen(QPen(QBrush(fade), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            p.setBrush(Qt::NoBrush);
            QPolygonF upper;
            upper << QPointF(130 + side * 27, 26) << QPointF(130 + side * 35, 18)
                  << QPointF(130 + side * 124, 18);
            p.drawPolyline(upper);
            p.setPen(QPen(QBrush(fade), 1));
            QPolygonF lower;
            lower << QPointF(130 + side * 27, 30.5) << QPointF(130 + side * 33, 36.5)
                  << QPointF(130 + side * 92, 36.5);
            p.drawPolyline(lower);
            p.setPen(Qt::NoPen);
            p.setBrush(c.accent);
            for (int i = 0; i < 3; ++i) {
                const qreal x = 130 + side * (44 + i * 8);
                QPolygonF tick;
                tick << QPointF(x, 30) << QPointF(x + side * 4, 30) << QPointF(x + side * 2, 33)
                     << QPointF(x - side * 2, 33);
                // Tick opacity falls through 1, 0.7 and 0.4 moving outwards, and it is reset
                // afterwards so the next side starts at full opacity.
                p.setOpacity(1 - i * 0.3);
                p.drawPolygon(tick);
            }
            p.setOpacity(1);
        }
    }
    // The glow is stronger than decoration's: radius 3 at 90 percent.
    return withGlow(shape, 3, 0.9);
}

// ---------------------------------------------------------------- bars

QImage bar(const Palette &c, int height, bool top)
{
    QImage img = canvas(1000, height);
    QPainter p(&img);
    // The window's outline, cut to this strip, so the bar keeps the round corners.
    const QRectF window(0, top ? 0 : height - 600, 1000, 600);
    // The clip is the window's rounded shape placed relative to this strip. The top bar starts at
    // window row 0. The bottom bar of height 56 puts the window top at 56 - 600 = -544, so its row
    // 0 is window row 544, the row frameBackground marks.
    p.setClipPath(rounded(window, kWindowRadius));
    const QRectF r(0, 0, 1000, height);
    // The gradient direction flips with top, so each bar has barTop on the window edge and
    // barBottom towards the middle.
    p.fillRect(r, vertical(r, top ? c.barTop : c.barBottom, top ? c.barBottom : c.barTop));
    if (top) {
        fadeRow(p, 1, 0, 1000, withAlpha(kWhite, 0.08), 0.1);
        p.fillRect(QRect(0, height - 1, 1000, 1), mix(c.line, kBlack, 0.2));
        // The accent is limited to x 150 to 850 on the bar's last row, drawn over the darker line
        // just painted there.
        fadeRow(p, height - 1, 150, 850, withAlpha(c.accent, 0.6), 0.35);
        QPolygonF tab;
        // A trapezoid 3 pixels high, 140 wide at its base and 128 at its top, centred on x 500.
        tab << QPointF(430, height) << QPointF(436, height - 3) << QPointF(564, height - 3) << QPointF(570, height);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(c.accent);
        p.drawPolygon(tab);
    } else {
        p.fillRect(QRect(0, 0, 1000, 1), mix(c.line, kBlack, 0.2));
        fadeRow(p, 0, 150, 850, withAlpha(c.accent, 0.45), 0.35);
        fadeRow(p, 1, 0, 1000, withAlpha(kWhite, 0.04), 0.1);
    }
    p.setClipping(false);
    // Shifting by window.top() moves windowRing's 0..600 coordinates onto this strip, so only the
    // part of the outline inside the bar lands in the image.
    p.translate(0, window.top());
    windowRing(p, c);
    return img;
}

QImage appButton(const Palette &c, const Glyph &glyph, bool lit, bool danger)
{
    QImage img = canvas(30, 24);
    QPainter p(&img);
    const QRectF r(0, 0, 30, 24);
    if (lit) {
        if (danger) {
            // A danger button is a solid fill of the danger colour with a lighter border, instead
            // of the accent styling.
            fillRounded(p, r, kControlRadius, vertical(r, mix(c.danger, kWhite, 0.1), mix(c.danger, kBlack, 0.25)));
            strokeRounded(p, r, kControlRadius, mix(c.danger, kWhite, 0.3));
        } else {
            litControl(p, r, kControlRadius, c, 0.16);
        }
    }
    // A lit danger button gets a white glyph with no glow; any other lit button gets glyphLit with
    // a 0.7 glow. An idle button has no background and uses the plain glyph colour.
    const QColor colour = lit ? (danger ? kWhite : c.glyphLit) : c.glyph;
    drawImage(p, glyphImage(30, 24, glyph, colour, lit && !danger ? 0.7 : 0));
    return img;
}

// ---------------------------------------------------------------- menus

QImage profilePanel(const Palette &c)
{
    QImage img = canvas(95, 380);
    QPainter p(&img);
    const QRectF r(0, 0, 95, 380);
    panel(p, r, kPanelRadius, c);
    strokeCorners(p, r, kPanelRadius, withAlpha(c.accent, 0.85), 12);
    // Ornament: three stacked layers (the on-board profiles) in the head.
    QImage mark = canvas(95, 90);
    {
        QPainter m(&mark);
        m.setRenderHint(QPainter::Antialiasing);
        // Layers are drawn from the back (i = 2) to the front (i = 0), so the front one ends on
        // top. Their centres are at y 52, 43 and 34, and each is a diamond 39 wide and 18 high.
        for (int i = 2; i >= 0; --i) {
            QPolygonF layer;
            const qreal y = 34 + i * 9;
            layer << QPointF(47.5, y - 9) << QPointF(67, y) << QPointF(47.5, y + 9) << QPointF(28, y);
            // Only the front layer gets full accent; the outlines behind it drop to 0.45 and 0.25.
            m.setPen(QPen(i == 0 ? c.accent : withAlpha(c.accent, 0.65 - 0.2 * i), 1.5));
            m.setBrush(i == 0 ? withAlpha(c.accent, 0.25) : mix(c.panelTop, c.panelBottom, 0.3));
            m.drawPolygon(layer);
        }
    }
    drawImage(p, withGlow(mark, 2, 0.6));
    // An accent rule on row 80 with a shadow row under it separates the head from the entries.
    fadeRow(p, 80, 10, 85, withAlpha(c.accent, 0.55), 0.3);
    fadeRow(p, 81, 10, 85, withAlpha(kBlack, 0.5), 0.3);
    // A rail beside the entries.
    fadeColumn(p, 13, 92, 372, withAlpha(c.accent, 0.3), 0.1);
    p.fillRect(QRect(12, 97, 3, 12), withAlpha(c.accent, 0.8));
    return img;
}

QImage profileEntry(const Palette &c, bool lit)
{
    QImage img = canvas(49, 26);
    QPainter p(&img);
    const QRectF r(0, 0, 49, 26);
    if (lit) {
        litControl(p, r, kControlRadius, c, 0.26);
        // A lit entry gets a bright marker 2 pixels wide and 14 high on its left edge; an idle
        // entry gets a fainter one 8 high.
        p.fillRect(QRect(1, 6, 2, 14), mix(c.accent, kWhite, 0.4));
    } else {
        fillRounded(p, r, kControlRadius, vertical(r, mix(c.panelTop, kWhite, 0.04), c.panelBottom));
        strokeRounded(p, r, kControlRadius, mix(c.line, kWhite, 0.04));
        p.fillRect(QRect(1, 9, 2, 8), withAlpha(c.accent, 0.35));
    }
    return img;
}

QImage functionEntry(const Palette &c, bool lit)
{
    QImage img = canvas(150, 37);
    QPainter p(&img);
    const QRectF r(0, 0, 150, 37);
    if (lit) {
        QLinearGradient body(0, 0, 150, 0);
        // The lit tint falls from 28 percent accent at the left to 6 percent at the right.
        body.setColorAt(0, mix(c.panelTop, c.accent, 0.28));
        body.setColorAt(1, mix(c.panelTop, c.accent, 0.06));
        fillRounded(p, r, kControlRadius, body);
        p.save();
        p.setClipPath(rounded(r, kControlRadius));
        // A wash that is light at the top and dark at the bottom goes over the tint, then a
        // four-ring accent glow, all clipped to the rounded body.
        p.fillRect(r, vertical(r, withAlpha(kWhite, 0.06), withAlpha(kBlack, 0.2)));
        innerGlow(p, r, kControlRadius, withAlpha(c.accent, 0.3), 4);
        fadeRow(p, 1, 0, 150, withAlpha(kWhite, 0.2), 0.1);
        p.restore();
        strokeRounded(p, r, kControlRadius, c.accent);
        p.fillRect(QRect(1, 8, 3, 21), mix(c.accent, kWhite, 0.35));
        // Chevron at the right: this is the open page.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(roundPen(c.accent, 1.5));
        // Half-pixel points keep the 1.5-wide chevron centred on pixel rows 14 to 22.
        p.drawPolyline(QPolygonF{QPointF(136, 14.5), QPointF(140, 18.5), QPointF(136, 22.5)});
    } else {
        fillRounded(p, r, kControlRadius, vertical(r, mix(c.panelTop, kWhite, 0.03), c.panelBottom));
        p.save();
        p.setClipPath(rounded(r, kControlRadius));
        fadeRow(p, 1, 0, 150, withAlpha(kWhite, 0.06), 0.1);
        p.restore();
        strokeRounded(p, r, kControlRadius, vertical(r, mix(c.line, kWhite, 0.06), mix(c.line, kBlack, 0.2)));
        p.fillRect(QRect(1, 13, 2, 11), withAlpha(c.accent, 0.4));
    }
    return img;
}

QImage icon22(const Palette &c, const Glyph &glyph, bool lit, bool plate)
{
    QImage img = canvas(22, 22);
    QPainter p(&img);
    const QRectF r(0, 0, 22, 22);
    // plate decides whether anything is drawn under the glyph; without a plate, only the glyph
    // layer remains, lit or idle.
    if (plate) {
        if (lit) {
            litControl(p, r, kControlRadius, c, 0.14);
        } else {
            fillRounded(p, r, kControlRadius, vertical(r, withAlpha(kWhite, 0.05), withAlpha(kWhite, 0.02)));
            strokeRounded(p, r, kControlRadius, withAlpha(mix(c.line, kWhite, 0.1), 0.9));
        }
    }
    drawImage(p, glyphImage(22, 22, glyph, lit ? c.glyphLit : c.glyph, lit ? 0.7 : 0));
    return img;
}

QImage recordIcon(const Palette &c, const Glyph &glyph, bool lit)
{
    QImage img = canvas(22, 22);
    QPainter p(&img);
    const QRectF r(0, 0, 22, 22);
    if (lit) {
        fillRounded(p, r, kControlRadius, vertical(r, mix(c.panelTop, c.danger, 0.2), mix(c.panelBottom, c.danger, 0.1)));
        strokeRounded(p, r, kControlRadius, c.danger);
    } else {
        fillRounded(p, r, kControlRadius, vertical(r, withAlpha(kWhite, 0.05), withAlpha(kWhite, 0.02)));
        strokeRounded(p, r, kControlRadius, withAlpha(mix(c.line, kWhite, 0.1), 0.9));
    }
    // Both states stay on the danger side. Lit is danger lifted 15 percent towards white with a
    // strong 0.9 glow; idle is danger pulled 35 percent towards the glyph colour, with no glow.
    const QColor colour = lit ? mix(c.danger, kWhite, 0.15) : mix(c.danger, c.glyph, 0.35);
    drawImage(p, glyphImage(22, 22, glyph, colour, lit ? 0.9 : 0));
    return img;
}

// ---------------------------------------------------------------- pages

QImage pagePanel(const Palette &c, int width, int height, const Glyph &watermark, int header)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    const QRectF r(0, 0, width, height);
    panel(p, r, kPanelRadius, c);
    p.save();
    // The header, its dividers and the watermark are clipped one pixel inside the border. The clip
    // ends before the corner accents and top marks, so those can sit on the border itself.
    p.setClipPath(rounded(r.adjusted(1, 1, -1, -1), kPanelRadius - 1));
    if (header > 0) {
        // header is the band height in pixels. Zero skips the band and its two divider rows at
        // header and header + 1.
        p.fillRect(QRectF(0, 0, width, header), vertical(QRectF(0, 0, width, header), withAlpha(kWhite, 0.035), withAlpha(kWhite, 0.01)));
        fadeRow(p, header, 0, width, withAlpha(c.accent, 0.3), 0.25);
        fadeRow(p, header + 1, 0, width, withAlpha(kBlack, 0.35), 0.25);
    }
    // The page's sign, large and faint, in the lower right corner.
    if (watermark) {
        QImage mark = canvas(width, height);
        {
            QPainter m(&mark);
            // An empty Glyph tests false, and the if above skips the watermark. The mark is scaled
            // six times from a point 150 pixels in from the right and bottom, so a 22-unit glyph
            // covers 132 pixels; on a 759 by 442 page it runs from (609, 292) to (741, 424).
            m.translate(width - 150, height - 150);
            m.scale(6, 6);
            watermark(m, c.accent);
        }
        // At 3.5 percent opacity the mark stays faint.
        p.setOpacity(0.035);
        p.drawImage(0, 0, mark);
        p.setOpacity(1);
    }
    p.restore();
    strokeCorners(p, r, kPanelRadius, withAlpha(c.accent, 0.9), 16);
    // Two accent marks on the top edge, 40 and 8 pixels wide, with a 4-pixel gap between them.
    p.fillRect(QRect(18, 0, 40, 2), c.accent);
    p.fillRect(QRect(62, 0, 8, 2), withAlpha(c.accent, 0.5));
    return img;
}

// ---------------------------------------------------------------- common controls

QImage sliderTrack(const Palette &c, int width, int count, int pitch, int segment)
{
    QImage img = canvas(width, 21);
    QPainter p(&img);
    well(p, QRectF(0, 0, width, 21), kControlRadius, c);
    for (int k = 0; k < count; ++k) {
        // Slot k starts at x 1 + pitch * k, is segment wide and covers rows 3 to 17. For 7 slots
        // at pitch 20 and width 18, the last slot covers x 121 to 138 of the 141-pixel track. With
        // 11 slots at pitch 28, the last ends at x 306 of 309.
        const QRect slot(1 + pitch * k, 3, segment, 15);
        p.fillRect(slot, withAlpha(kWhite, 0.035));
        // A dark top row and a light bottom row make each slot look cut in; QRect::bottom is the
        // last row inside the rect, 17 here.
        p.fillRect(QRect(slot.x(), slot.y(), segment, 1), withAlpha(kBlack, 0.35));
        p.fillRect(QRect(slot.x(), slot.bottom(), segment, 1), withAlpha(kWhite, 0.05));
    }
    return img;
}

// Rows of one colour each, so the scene may stretch it sideways.
QImage sliderFiller(const Palette &c, int width, bool lit)
{
    QImage img = canvas(width, 15);
    QPainter p(&img);
    for (int y = 0; y < 15; ++y) {
        // t runs from 0 to 1 over the 15 rows. Rows 0 and 14 become a highlight and a shadow, and
        // the rows between follow the gradient: accent to accentDeep when lit, a lightened line
        // colour to line when idle.
        const qreal t = y / 14.0;
        QColor row;
        if (lit)
            row = y == 0 ? mix(c.accent, kWhite, 0.55) : y == 14 ? mix(c.accentDeep, kBlack, 0.35)
                                                                : mix(c.accent, c.accentDeep, t);
        else
            row = y == 0 ? mix(c.line, kWhite, 0.18) : y == 14 ? mix(c.well, kBlack, 0.2)
                                                                : mix(mix(c.line, kWhite, 0.06), c.line, t);
        p.fillRect(QRect(0, y, width, 1), row);
    }
    return img;
}

QImage plainBox(const Palette &c, int width, int height, bool recessed, qreal radius = kControlRadius)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    const QRectF r(0, 0, width, height);
    // recessed chooses well, otherwise panel; the radius defaults to the control radius.
    if (recessed)
        well(p, r, radius, c);
    else
        panel(p, r, radius, c);
    return img;
}

QImage drawLine(const Palette &c)
{
    QImage img = canvas(151, 2);
    QPainter p(&img);
    fadeRow(p, 0, 0, 151, withAlpha(c.accent, 0.55), 0.3);
    fadeRow(p, 1, 0, 151, withAlpha(kBlack, 0.5), 0.3);
    return img;
}

QImage paletteIndex()
{
    QImage img = canvas(11, 11);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(kBlack, 0.7));
    p.drawEllipse(QPointF(5.5, 5.5), 5.5, 5.5);
    // Clear mode cuts a hole of radius 2.6 in the dark disc of radius 5.5, and the white ring at
    // 3.6 then sits on the dark band between them. No palette is used, so both skins get the same
    // marker.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QPointF(5.5, 5.5), 2.6, 2.6);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(kWhite, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(5.5, 5.5), 3.6, 3.6);
    return img;
}

QImage framedPanel(const Palette &c, int width, int height, qreal radius, int corner)
{
    QImage img = canvas(width, height);
    QPainter p(&img);
    const QRectF r(0, 0, width, height);
    panel(p, r, radius, c);
    strokeCorners(p, r, radius, withAlpha(c.accent, 0.8), corner);
    return img;
}

QImage fileList(const Palette &c)
{
    QImage img = canvas(151, 200);
    QPainter p(&img);
    const QRectF r(0, 0, 151, 200);
    fillRounded(p, r, kControlRadius, vertical(r, mix(c.panelTop, kWhite, 0.02), c.panelBottom));
    p.save();
    p.setClipPath(rounded(r, kControlRadius));
    // A 1-pixel accent line across the top with a 6-pixel accent fade under it, both clipped to
    // the rounded shape.
    p.fillRect(QRect(0, 0, 151, 1), withAlpha(c.accent, 0.8));
    p.fillRect(QRect(0, 1, 151, 6), vertical(QRectF(0, 1, 151, 6), withAlpha(c.accent, 0.12), withAlpha(c.accent, 0)));
    p.restore();
    strokeRounded(p, r, kControlRadius, withAlpha(c.accent, 0.45));
    return img;
}

QImage twoButtonFrame(const Palette &c)
{
    QImage img = canvas(90, 40);
    QPainter p(&img);
    const QRectF r(0, 0, 90, 40);
    well(p, r, 4, c);
    // The divider at x 45 splits the 90-pixel frame into two equal halves and fades at both ends
    // between y 4 and 36.
    fadeColumn(p, 45, 4, 36, mix(c.line, kWhite, 0.05), 0.2);
    strokeCorners(p, r, 4, withAlpha(c.accent, 0.7), 7);
    return img;
}

QImage buttonGroup(const Palette &c, int rows)
{
    // One row is 26 pixels high; any other count gets 52, enough for two rows.
    const int height = rows == 1 ? 26 : 52;
    QImage img = canvas(200, height);
    QPainter p(&img);
    well(p, QRectF(0, 0, 200, height), kControlRadius, c);
    // Dividers at x 49, 99 and 149 split the 200 width into four 50-pixel cells per row. Each
    // divider runs from 4 to 22 inside its row's 26 pixels, so y 4 to 22 for row 0 and y 30 to 48
    // for row 1.
    for (int row = 0; row < rows; ++row)
        for (int k = 1; k < 4; ++k)
            fadeColumn(p, 50 * k - 1, 1 + 26 * row + 3, 1 + 26 * row + 21, mix(c.line, kWhite, 0.08), 0.25);
    if (rows == 2)
        fadeRow(p, 25, 4, 196, mix(c.line, kWhite, 0.05), 0.1);
    return img;
}

QImage groupFiller(const Palette &c, bool lit, bool underline)
{
    QImage img = canvas(48, 24);
    QPainter p(&img);
    const QRectF r(0, 0, 48, 24);
    // Without underline, the filler is a plain cell: accent-styled when lit, or a faint white
    // fill. With underline, it becomes a tab. Both use a radius one less than the control radius.
    if (!underline) {
        if (lit)
            litControl(p, r, kControlRadius - 1, c, 0.3);
        else
            fillRounded(p, r, kControlRadius - 1, vertical(r, withAlpha(kWhite, 0.05), withAlpha(kWhite, 0.015)));
        return img;
    }
    // The tab look: a bar along the bottom, light rising from it.
    if (lit) {
        fillRounded(p, r, kControlRadius - 1, vertical(r, withAlpha(c.accent, 0.02), withAlpha(c.accent, 0.28)));
        // The lit tab gets a 2-pixel accent bar on rows 21 and 22, plus a shorter half-alpha row
        // above it, 36 pixels long.
        p.fillRect(QRect(2, 21, 44, 2), c.accent);
        p.fillRect(QRect(6, 20, 36, 1), withAlpha(c.accent, 0.5));
    } else {
        fillRounded(p, r, kControlRadius - 1, withAlpha(kWhite, 0.025));
        p.fillRect(QRect(6, 22, 36, 1), withAlpha(c.glyph, 0.35));
    }
    return img;
}

QImage dropHeader(const Palette &c)
{
    QImage img = canvas(151, 23);
    QPainter p(&img);
    const QRectF r(0, 0, 151, 23);
    panel(p, r, kControlRadius, c);
    // The divider at x 128 separates the right-hand area that holds the down chevron, centred near
    // x 139.5.
    fadeColumn(p, 128, 3, 20, mix(c.line, kWhite, 0.05), 0.15);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(roundPen(c.accent, 1.6));
    p.drawPolyline(QPolygonF{QPointF(135.5, 9.5), QPointF(139.5, 13.5), QPointF(143.5, 9.5)});
    return img;
}

QImage checkbox(const Palette &c, bool checked)
{
    QImage img = canvas(14, 14);
    QPainter p(&img);
    const QRectF r(0, 0, 14, 14);
    if (checked) {
        fillRounded(p, r, 2, vertical(r, mix(c.accent, kWhite, 0.2), c.accentDeep));
        strokeRounded(p, r, 2, mix(c.accent, kWhite, 0.3));
        p.setRenderHint(QPainter::Antialiasing);
        // The tick uses the window's bottom colour darkened further, so it shows dark on the
        // accent fill.
        p.setPen(roundPen(mix(c.winBottom, kBlack, 0.3), 2));
        p.drawPolyline(QPolygonF{QPointF(3.5, 7), QPointF(6, 9.6), QPointF(10.6, 4.4)});
    } else {
        well(p, r, 2, c);
        // The idle box gets a second, lighter border over the ring that well drew.
        strokeRounded(p, r, 2, mix(c.line, kWhite, 0.2));
    }
    return img;
}

// ---------------------------------------------------------------- key caps

QImage keyCap(const Palette &c, QSize size)
{
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    const QRectF r(0, 0, size.width(), size.height());
    // Rim: the sides of the cap, lit from above, darker towards the bottom.
    fillRounded(p, r, kKeyRadius, vertical(r, c.keyRimTop, c.keyRimBottom));
    strokeRounded(p, r, kKeyRadius, vertical(r, mix(c.keyRimTop, kWhite, 0.1), mix(c.keyRimBottom, kBlack, 0.5)));
    // Backlight leaking under the cap.
    p.save();
    p.setClipPath(rounded(r.adjusted(1, 1, -1, -1), kKeyRadius - 1));
    // The backlight sits on row height - 2, just above the bottom border, and is clipped inside
    // the rim outline.
    fadeRow(p, size.height() - 2, 1, size.width() - 1, withAlpha(c.accent, 0.28), 0.3);
    p.restore();
    // Top face: inset more at the bottom, where the rim shows deepest.
    const QRectF face = r.adjusted(3, 2, -3, -5);
    // The face is inset 3 pixels at the sides, 2 at the top and 5 at the bottom, so a 50 by 50 cap
    // gets a face from (3, 2) to (47, 45). Its radius is one less than the rim's, and the
    // highlight clip uses one less again.
    fillRounded(p, face, kKeyRadius - 1, vertical(face, c.keyFaceTop, c.keyFaceBottom));
    strokeRounded(p, face, kKeyRadius - 1, vertical(face, mix(c.keyFaceLine, kWhite, 0.1), c.keyFaceLine));
    p.save();
    p.setClipPath(rounded(face.adjusted(1, 1, -1, -1), kKeyRadius - 2));
    fadeRow(p, int(face.top()) + 1, int(face.left()), int(face.right()), withAlpha(kWhite, 0.07), 0.2);
    p.restore();
    return img;
}

QImage keySelection(const Palette &c, QSize size)
{
    QImage img = canvas(size.width(), size.height());
    QPainter p(&img);
    const QRectF r(0, 0, size.width(), size.height());
    // The glow starts one pixel inside with a matching smaller radius, five rings deep, so it
    // leaves the outer ring drawn next uncovered.
    innerGlow(p, r.adjusted(1, 1, -1, -1), kKeyRadius - 1, withAlpha(c.accent, 0.55), 5);
    strokeRounded(p, r, kKeyRadius, mix(c.accent, kWhite, 0.15));
    // The corner accents sit on the ring one pixel in, using 6-pixel squares, so the outer
    // highlight stays whole.
    strokeCorners(p, r.adjusted(1, 1, -1, -1), kKeyRadius - 1, c.accent, 6);
    return img;
}

} // namespace

Palette palette(int skin)
{
    Palette c;
    // Skin 2 gets the amber set; any other number gets the blue set, which main reaches only with
    // 1.
    if (skin == 2) {
        // Warm graphite with amber.
        c.winTop = QColor("#1b1816");
        c.winBottom = QColor("#0e0c0b");
        c.panelTop = QColor("#201c19");
        c.panelBottom = QColor("#161311");
        c.barTop = QColor("#231f1c");
        c.barBottom = QColor("#181512");
        c.well = QColor("#100e0c");
        c.line = QColor("#3b332d");
        c.accent = QColor("#ffa31a");
        c.accentDeep = QColor("#c2410c");
        c.glyph = QColor("#a39384");
        c.glyphLit = QColor("#ffc566");
        c.danger = QColor("#ff3b30");
        c.keyRimTop = QColor("#1c1815");
        c.keyRimBottom = QColor("#0f0d0b");
        c.keyFaceTop = QColor("#3b332c");
        c.keyFaceBottom = QColor("#2a2420");
        c.keyFaceLine = QColor("#463c34");
    } else {
        // Near-black blue with cyan.
        c.winTop = QColor("#111720");
        c.winBottom = QColor("#080b0f");
        c.panelTop = QColor("#141b24");
        c.panelBottom = QColor("#0d1218");
        c.barTop = QColor("#161e28");
        c.barBottom = QColor("#0f141b");
        c.well = QColor("#080b0f");
        c.line = QColor("#25303d");
        c.accent = QColor("#00e5ff");
        c.accentDeep = QColor("#0077a8");
        c.glyph = QColor("#7f8ea0");
        c.glyphLit = QColor("#8ef5ff");
        c.danger = QColor("#ff2d55");
        c.keyRimTop = QColor("#131921");
        c.keyRimBottom = QColor("#090c10");
        c.keyFaceTop = QColor("#2c3643");
        c.keyFaceBottom = QColor("#1d242d");
        c.keyFaceLine = QColor("#36414f");
    }
    return c;
}

QList<Picture> pictures(const Palette &c, const QMap<int, QSize> &shapes)
{
    QList<Picture> list;
    // add only stores the path and the drawing function. Nothing is painted until the caller runs
    // draw, and entries keep the order they were added in.
    auto add = [&list](const QString &path, std::function<QImage()> draw) {
        list.append({path, std::move(draw)});
    };
    // A pair: idle (_0) and hovered or selected (_1).
    auto pair = [&add](const QString &stem, std::function<QImage(bool)> draw) {
        // pair adds two entries, with the suffixes _0 and _1, whose functions call draw with false
        // and true.
        add(stem + "_0.png", [draw] { return draw(false); });
        add(stem + "_1.png", [draw] { return draw(true); });
    };
    // bind turns a plain glyph function into a Glyph, so the lambdas below can capture it and pass
    // it on.
    auto bind = [](void (*f)(QPainter &, const QColor &)) { return Glyph(f); };

    // Each lambda captures the palette c by value, so the list stays usable after the Palette
    // argument is gone.
    add("background.png", [c] { return background(c, false); });
    add("background_main.png", [c] { return background(c, true); });

    add("frame/frameBackground.png", [c] { return frameBackground(c); });
    add("frame/decoration1.png", [c] { return decoration(c); });
    // mirrored(true, false) flips the picture left to right.
    add("frame/decoration2.png", [c] { return decoration(c).mirrored(true, false); });
    add("frame/web_0.png", [c] { return emblem(c); });

    add("list_up/listUpContainer.png", [c] { return bar(c, 40, true); });
    // This gear is centred on (15, 12) with radius 7 to fit the 30 by 24 button; gear22 below uses
    // (11, 11) and 8 for the 22-unit box that the page watermark scales up.
    const Glyph gear = [](QPainter &p, const QColor &col) { gearGlyph(p, col, QPointF(15, 12), 7); };
    pair("list_up/applicationSetting", [c, gear](bool lit) { return appButton(c, gear, lit, false); });
    pair("list_up/applicationMinimize", [c, bind](bool lit) { return appButton(c, bind(dashGlyph), lit, false); });
    pair("list_up/applicationClose", [c, bind](bool lit) { return appButton(c, bind(crossGlyph), lit, true); });
    add("list_dn/listDnContainer.png", [c] { return bar(c, 56, false); });

    add("list_pf/listPfContainer.png", [c] { return profilePanel(c); });
    pair("list_pf/profileFW", [c](bool lit) { return profileEntry(c, lit); });

    pair("list_fn/listFnBtn", [c](bool lit) { return functionEntry(c, lit); });
    pair("list_fn/fnKeydefine", [c, bind](bool lit) { return icon22(c, bind(keyGlyph), lit, false); });
    pair("list_fn/fnMacro", [c, bind](bool lit) { return icon22(c, bind(macroGlyph), lit, false); });
    pair("list_fn/fnColor", [c, bind](bool lit) { return icon22(c, bind(colourGlyph), lit, false); });

    const Glyph gear22 = [](QPainter &p, const QColor &col) { gearGlyph(p, col, QPointF(11, 11), 8); };
    // The global settings page is 340 by 420, with a 40-pixel header and no watermark. The four
    // function pages are 759 by 442, each with its function's glyph as the watermark.
    add("list_center/globalsettingBackground.png", [c] { return pagePanel(c, 340, 420, {}, 40); });
    add("list_center/fnColorBackground.png", [c, bind] { return pagePanel(c, 759, 442, bind(colourGlyph), 0); });
    add("list_center/fnKeydefineBackground.png", [c, bind] { return pagePanel(c, 759, 442, bind(keyGlyph), 0); });
    add("list_center/fnMacroBackground.png", [c, bind] { return pagePanel(c, 759, 442, bind(macroGlyph), 0); });
    add("list_center/fnCommonBackground.png", [c, gear22] { return pagePanel(c, 759, 442, gear22, 0); });

    add("common/slider_BASE.png", [c] { return sliderTrack(c, 141, 7, 20, 18); });
    add("common/slider_LgSp.png", [c] { return sliderTrack(c, 141, 4, 35, 34); });
    add("common/slider_11_BASE.png", [c] { return sliderTrack(c, 309, 11, 28, 26); });
    // Filler widths 18 and 26 match the slot widths of the 7-slot and 11-slot tracks above.
    pair("common/slider_FILLER", [c](bool lit) { return sliderFiller(c, 18, lit); });
    pair("common/slider_11_FILLER", [c](bool lit) { return sliderFiller(c, 26, lit); });
    add("common/draw_line.png", [c] { return drawLine(c); });
    add("common/draw_inputValue.png", [c] { return plainBox(c, 40, 20, true); });
    add("common/draw_paletteIndex.png", [] { return paletteIndex(); });
    add("common/draw_palette.png", [c] { return framedPanel(c, 220, 120, 4, 8); });
    add("common/filelist_BASE.png", [c] { return fileList(c); });
    add("common/fram_2btn.png", [c] { return twoButtonFrame(c); });
    add("common/btnGroup_4_BASE.png", [c] { return buttonGroup(c, 1); });
    add("common/btnGroup_8_BASE.png", [c] { return buttonGroup(c, 2); });
    pair("common/btnGroup_FILLER", [c](bool lit) { return groupFiller(c, lit, false); });
    pair("common/btnGroup2_FILLER", [c](bool lit) { return groupFiller(c, lit, true); });
    add("common/btnFileListFrame.png", [c] { return dropHeader(c); });
    add("common/btnFrame.png", [c] { return plainBox(c, 151, 23, true); });
    pair("common/checkbox", [c](bool lit) { return checkbox(c, lit); });

    const Glyph trash = [](QPainter &p, const QColor &col) { trashGlyph(p, col, false); };
    const Glyph solidTrash = [](QPainter &p, const QColor &col) { trashGlyph(p, col, true); };
    const QList<QPair<QString, Glyph>> icons = {
        {"reset", bind(resetGlyph)},         {"apply", bind(checkGlyph)},
        {"add", bind(plusGlyph)},            {"delete", trash},
        {"stop", bind(stopGlyph)},           {"solid-delete", solidTrash},
        {"solid-cut", bind(scissorsGlyph)},  {"solid-paste", bind(clipboardGlyph)},
        {"solid-copy", bind(copyGlyph)}};
    // The init-capture copies each glyph into its lambda, and every common icon gets a plate.
    for (const auto &[stem, glyph] : icons)
        pair("common/" + stem, [c, glyph = glyph](bool lit) { return icon22(c, glyph, lit, true); });
    pair("common/record", [c, bind](bool lit) { return recordIcon(c, bind(recordGlyph), lit); });

    // Key caps follow the map's ascending shape order. Their names use -0 for the cap and -1 for
    // the selection overlay, instead of pair's _0 and _1.
    for (auto it = shapes.cbegin(); it != shapes.cend(); ++it) {
        const QSize size = it.value();
        const QString stem = QStringLiteral("model_kb/k%1").arg(it.key());
        add(stem + "-0.png", [c, size] { return keyCap(c, size); });
        add(stem + "-1.png", [c, size] { return keySelection(c, size); });
    }
    return list;
}

} // namespace skingen
