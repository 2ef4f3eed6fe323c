#include "ContinuousCorners.h"

#include <algorithm>

namespace orvane {
namespace {

// One corner, described from the top-right corner walking clockwise: the curve leaves the top edge
// 1.5287 radii before the corner and joins the right edge as far below it. Mirrored for the others.
constexpr double kReach = 1.52866483;

struct CornerFrame {
    QPointF corner;
    QPointF alongIncoming; // unit step from the corner back along the edge we arrive on
    QPointF alongOutgoing; // unit step from the corner along the edge we leave on
};

QPointF at(const CornerFrame& frame, double incoming, double outgoing, double radius)
{
    return frame.corner + frame.alongIncoming * (incoming * radius) + frame.alongOutgoing * (outgoing * radius);
}

void addCorner(QPainterPath& path, const CornerFrame& frame, double radius)
{
    path.lineTo(at(frame, kReach, 0.0, radius));
    path.cubicTo(at(frame, 1.08849323, 0.0, radius), at(frame, 0.86840689, 0.0, radius),
                 at(frame, 0.66993427, 0.06549600, radius));
    path.lineTo(at(frame, 0.63149399, 0.07491100, radius));
    path.cubicTo(at(frame, 0.37282392, 0.16905899, radius), at(frame, 0.16906013, 0.37282401, radius),
                 at(frame, 0.07491176, 0.63149399, radius));
    path.cubicTo(at(frame, 0.0, 0.86840701, radius), at(frame, 0.0, 1.08849299, radius),
                 at(frame, 0.0, kReach, radius));
}

} // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double limit = std::min(rect.width(), rect.height()) / 2.0 / kReach;
    const double r = std::clamp(radius, 0.0, limit);
    if (r <= 0.0) {
        path.addRect(rect);
        return path;
    }
    const QPointF right(1, 0);
    const QPointF down(0, 1);
    path.moveTo(rect.left() + kReach * r, rect.top());
    addCorner(path, {rect.topRight(), -right, down}, r);
    addCorner(path, {rect.bottomRight(), -down, -right}, r);
    addCorner(path, {rect.bottomLeft(), right, -down}, r);
    addCorner(path, {rect.topLeft(), down, right}, r);
    path.closeSubpath();
    return path;
}

} // namespace orvane
