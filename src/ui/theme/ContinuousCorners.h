#pragma once

#include <QPainterPath>
#include <QRectF>

namespace orvane {

// A rounded rectangle whose corners ease into the straight edges (continuous curvature) instead of
// meeting them as quarter circles, as the workspace's cards, buttons and monitors are drawn.
QPainterPath continuousRoundedRect(const QRectF& rect, double radius);

} // namespace orvane
