/*
 * Draws the workspace's symbol glyphs as painter paths rather than font characters.
 * paintStudioIcon gets a box from studioIconSize, centres it on the requested point, derives a
 * stroke width from the symbol size and weight, and hands box and stroke to the glyph's own
 * painting function. That call sits inside a save/restore with antialiasing on, so the glyph
 * functions set pen and brush freely without undoing them. Sizes and positions are fractions of
 * the box, so a glyph scales with the symbol size.
 */
#include "StudioIcons.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>

namespace orvane {
namespace {

// Stroke width as a fraction of the symbol size, by weight.
double strokeFraction(QFont::Weight weight)
{
    // Checked heaviest first. A 17 px symbol at DemiBold gets a 1.785 px stroke, at Normal 1.326
    // px.
    if (weight >= QFont::Bold)
        return 0.12;
    if (weight >= QFont::DemiBold)
        return 0.105;
    if (weight >= QFont::Medium)
        return 0.09;
    return 0.078;
}

void paintInfoCircle(QPainter& painter, const QRectF& box, double stroke, const QColor& color)
{
    // The pen is centred on the path, so insetting by half the stroke keeps the ring inside the
    // box.
    const double inset = stroke / 2.0;
    painter.setPen(QPen(color, stroke));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(box.adjusted(inset, inset, -inset, -inset));

    const double size = box.width();
    const QPointF centre = box.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot of the "i": radius 0.075 of the size, centred 0.29 down. For an 18 px box that is a
    // 1.35 px radius at 5.22 px below the top.
    painter.drawEllipse(QPointF(centre.x(), box.top() + size * 0.29), size * 0.075, size * 0.075);
    const double stemWidth = stroke * 1.25;
    painter.setPen(QPen(color, stemWidth, Qt::SolidLine, Qt::RoundCap));
    // The stem runs from 0.45 to 0.73 of the size; its round caps reach half the stem width beyond
    // both ends.
    painter.drawLine(QPointF(centre.x(), box.top() + size * 0.45), QPointF(centre.x(), box.top() + size * 0.73));
}

void paintFilmStack(QPainter& painter, const QRectF& box, double stroke, const QColor& color)
{
    const double w = box.width();
    const double h = box.height();
    const double inset = stroke / 2.0;
    // The front frame fills the lower 76% of the box, inset by half the stroke on every side so
    // the outline stays inside.
    const QRectF front(box.left() + inset, box.top() + h * 0.24 + inset, w - stroke, h * 0.76 - stroke);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawRoundedRect(front, w * 0.12, w * 0.12);

    // The frame behind shows as a rounded edge above the front one.
    QPainterPath back;
    // An open three-sided path: it starts 0.04 of the height above the front frame, so no line is
    // drawn across the front frame's top.
    back.moveTo(box.left() + w * 0.1, front.top() - h * 0.04);
    back.lineTo(box.left() + w * 0.1, box.top() + h * 0.08 + inset);
    back.lineTo(box.right() - w * 0.1, box.top() + h * 0.08 + inset);
    back.lineTo(box.right() - w * 0.1, front.top() - h * 0.04);
    painter.drawPath(back);

    // Perforation strips down both sides of the front frame.
    const double stripLeft = front.left() + w * 0.22;
    const double stripRight = front.right() - w * 0.22;
    painter.drawLine(QPointF(stripLeft, front.top()), QPointF(stripLeft, front.bottom()));
    painter.drawLine(QPointF(stripRight, front.top()), QPointF(stripRight, front.bottom()));
    const double thinStroke = stroke * 0.8;
    painter.setPen(QPen(color, thinStroke, Qt::SolidLine, Qt::FlatCap));
    // Two short crossbars on each strip, at 36% and 64% of the front frame's height; flat caps end
    // them exactly at the frame and strip lines.
    for (const double fraction : {0.36, 0.64}) {
        const double y = front.top() + front.height() * fraction;
        painter.drawLine(QPointF(front.left(), y), QPointF(stripLeft, y));
        painter.drawLine(QPointF(stripRight, y), QPointF(front.right(), y));
    }
}

void paintPlayFill(QPainter& painter, const QRectF& box, double stroke, const QColor& color)
{
    const double w = box.width();
    const double h = box.height();
    // The pen is 1.2 strokes wide, and every vertex sits half that width inside the box, so the
    // rounded outline still fits.
    const double round = stroke * 1.2;
    QPainterPath triangle;
    // The triangle's left edge starts 0.14 of the width in, with its tip at the right edge,
    // halfway down.
    triangle.moveTo(box.left() + w * 0.14 + round / 2, box.top() + round / 2);
    triangle.lineTo(box.right() - round / 2, box.top() + h * 0.5);
    triangle.lineTo(box.left() + w * 0.14 + round / 2, box.bottom() - round / 2);
    triangle.closeSubpath();
    // Stroking the filled triangle with a round join rounds its corners like the system glyph.
    painter.setPen(QPen(color, round, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(triangle);
}

void paintPauseFill(QPainter& painter, const QRectF& box, const QColor& color)
{
    const double w = box.width();
    // Two bars, each 0.3 of the width and set 0.1 in from each side, leave a 0.3 gap: for a width
    // of 14, bars and gap are 4.2 each.
    const double barWidth = w * 0.3;
    const double radius = barWidth * 0.3;
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(box.left() + w * 0.1, box.top(), barWidth, box.height()), radius, radius);
    painter.drawRoundedRect(QRectF(box.right() - w * 0.1 - barWidth, box.top(), barWidth, box.height()),
                            radius, radius);
}

} // namespace

QSizeF studioIconSize(StudioIcon icon, double symbolSizePx)
{
    // Each glyph has its own proportions: filmStack at a 20 px symbol is a 24 by 21 box.
    switch (icon) {
    case StudioIcon::infoCircle:
        return {symbolSizePx * 1.05, symbolSizePx * 1.05};
    case StudioIcon::filmStack:
        return {symbolSizePx * 1.2, symbolSizePx * 1.05};
    case StudioIcon::playFill:
        return {symbolSizePx * 0.82, symbolSizePx * 0.92};
    case StudioIcon::pauseFill:
        return {symbolSizePx * 0.78, symbolSizePx * 0.9};
    }
    // Only reached for a value outside the enum, which gets a square box.
    return {symbolSizePx, symbolSizePx};
}

void paintStudioIcon(QPainter& painter, StudioIcon icon, QPointF centre, double symbolSizePx,
                     QFont::Weight weight, const QColor& color)
{
    const QSizeF size = studioIconSize(icon, symbolSizePx);
    // Top-left is the centre minus half the size, so the glyph is centred on that point.
    const QRectF box(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    const double stroke = symbolSizePx * strokeFraction(weight);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case StudioIcon::infoCircle:
        paintInfoCircle(painter, box, stroke, color);
        break;
    case StudioIcon::filmStack:
        paintFilmStack(painter, box, stroke, color);
        break;
    case StudioIcon::playFill:
        paintPlayFill(painter, box, stroke, color);
        break;
    case StudioIcon::pauseFill:
        // The pause bars are filled shapes only, so they take no stroke.
        paintPauseFill(painter, box, color);
        break;
    }
    painter.restore();
}

} // namespace orvane
