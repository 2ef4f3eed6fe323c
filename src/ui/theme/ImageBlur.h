#pragma once

#include <QImage>

namespace orvane {

// A Gaussian blur of about sigmaPx device pixels, as three box blurs. Everything outside the image
// counts as transparent, so the edges fade out instead of smearing the border pixels.
// The result is premultiplied ARGB32 of the same size.
QImage gaussianBlurred(const QImage& source, double sigmaPx);

} // namespace orvane
