// Small drawing helpers shared by the skin pictures. Everything is drawn at
// the picture's own pixel size: fills and 1-pixel lines sit on whole pixels
// (fillRect) or on pixel centres (strokes at a 0.5 inset), never scaled.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <functional>

namespace skingen {

QImage canvas(int width, int height);

QColor withAlpha(QColor c, qreal alpha);
QColor mix(const QColor &a, const QColor &b, qreal t);

QLinearGradient vertical(const QRectF &r, const QColor &top, const QColor &bottom);

QPainterPath rounded(const QRectF &r, qreal radius);

// Fills the rounded rectangle r (outer pixel bounds).
void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush);

// A 1-pixel outline lying on the outermost pixel ring of r.
void strokeRounded(QPainter &p, const QRectF &r, qreal radius, const QBrush &brush);

// The same outline, only inside corner squares of `size` pixels: corner accents.
void strokeCorners(QPainter &p, const QRectF &r, qreal radius, const QColor &c, int size);

// A soft glow inside the rounded rectangle r: rings stepping inwards, fading.
void innerGlow(QPainter &p, const QRectF &r, qreal radius, const QColor &c, int depth);

// One pixel row from x0 to x1 whose colour fades to nothing at both ends.
void fadeRow(QPainter &p, int y, int x0, int x1, const QColor &c, qreal fade = 0.2);
void fadeColumn(QPainter &p, int x, int y0, int y1, const QColor &c, qreal fade = 0.2);

// Separable box blur, three passes (close to a Gaussian); deterministic.
QImage blurred(const QImage &src, int radius);

// Draws `glyph` in colour c into a layer of the given size; for the lit state
// a blurred copy sits under the glyph as its glow.
using Glyph = std::function<void(QPainter &, const QColor &)>;
QImage glyphImage(int width, int height, const Glyph &glyph, const QColor &c, qreal glow);

void drawImage(QPainter &p, const QImage &img, int x = 0, int y = 0);

} // namespace skingen
