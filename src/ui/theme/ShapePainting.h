#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace orvane {

// Fills a continuous rounded rectangle; a clear fill is skipped.
void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill);

// The inner half of a stroke of lineWidth centred on the rounded rectangle's edge: what is left of
// an outline once the shape clips it.
void strokeRoundedRectInside(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                             double lineWidth);

// A stroke of lineWidth centred on the rounded rectangle's edge, half of it outside the rectangle.
void strokeRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& color,
                       double lineWidth);

} // namespace orvane
