/*
 * Cuts a rectangle, given in the picture's own pixels, out of a picture and resamples it to an
 * exact device size.
 */
#include "PictureCut.h"

#include <algorithm>
#include <cmath>

namespace orvane {

QImage pictureCut(const QImage& picture, const GeometryRect& rect, QSize devicePx)
{
    if (picture.isNull() || devicePx.isEmpty())
        return {};
    // The origin is floored and the size rounded with a floor of 1, so a rect 0.4 wide still cuts
    // one pixel column.
    const QRect pixels(static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                       std::max(1, static_cast<int>(std::lround(rect.width))),
                       std::max(1, static_cast<int>(std::lround(rect.height))));
    return picture.copy(pixels)
        .scaled(devicePx, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace orvane
