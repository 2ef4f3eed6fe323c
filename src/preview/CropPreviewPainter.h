#pragma once

#include "CropUniforms.h"

class QImage;
class QPainter;
class QRectF;

namespace orvane {

// Draws one preview frame with QPainter: the same rectangles the fragment shader samples, the
// letterbox colour around them and the reticle. Used when no OpenGL context can be made.
void paintCropPreview(QPainter& painter, const QRectF& surface, const QImage& frame,
                      const CropUniforms& uniforms);

} // namespace orvane
