/*
 * Fills and outlines continuous rounded rectangles; each call saves and restores the painter, so
 * its pen, brush and antialiasing hint do not leak to the caller.
 */
#include "ShapePainting.h"

#include "ContinuousCorners.h"

#include <QPainter>

namespace orvane {

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill)
{
    if (fill.alpha() == 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(continuousRoundedRect(rect, radius));
    painter.restore();
}

void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                             double lineWidth)
{
    // Halves the stroke and moves it inward by a quarter width. For lineWidth 2: inset 0.5, a
    // 1-wide pen centred 0.5 inside the edge, covering 0...1 inside it, the inner half of the
    // 2-wide stroke. The radius shrinks by the same inset so the curve stays parallel.
    const double inset = lineWidth / 4.0;
    strokeRoundedRect(painter, rect.adjusted(inset, inset, -inset, -inset), radius - inset, color,
                      lineWidth / 2.0);
}

void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                       double lineWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(rect, radius));
    painter.restore();
}

} // namespace orvane
