#pragma once

#include "CropGeometry.h"

#include <QImage>
#include <QSize>

namespace orvane {

// The part of `picture` inside `rect` (pixels, rounded to whole ones),
// scaled to devicePx as premultiplied ARGB32; null for a null picture or an empty size.
QImage pictureCut(const QImage& picture, const GeometryRect& rect, QSize devicePx);

} // namespace orvane
