/*
 * Paints one preview frame with QPainter. It fills the surface with the export background colour,
 * asks previewLayout for the bands for the frame and the rounded surface size, and draws each
 * band's source part of the frame into its target. The reticle is drawn last when the layout has
 * one. save and restore leave the caller's painter state unchanged.
 */
#include "CropPreviewPainter.h"

#include "CropGeometry.h"
#include "CropPreviewLayout.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace orvane {
namespace {

QColor toQColor(const RgbaColor& color)
{
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

QRectF placed(const PreviewRect& rect, const QRectF& within)
{
    // Scales a normalised rectangle into within: x 0.25 in a 400-wide rectangle starting at 10
    // gives 10 + 100 = 110.
    return {within.x() + rect.x * within.width(), within.y() + rect.y * within.height(),
            rect.width * within.width(), rect.height * within.height()};
}

void paintReticle(QPainter& painter, const QRectF& box, float timeSeconds)
{
    QColor stroke(Qt::white);
    stroke.setAlphaF(reticleOpacity(timeSeconds));
    painter.setPen(QPen(stroke, kReticleStrokeWidth, Qt::SolidLine, Qt::FlatCap));
    painter.setBrush(Qt::NoBrush);
    // The arm length scales with the box, so the reticle keeps its proportions at any size.
    const qreal arm = kReticleArmFraction * box.width();
    const QPointF corners[] = {box.topLeft(), box.topRight(), box.bottomRight(), box.bottomLeft()};
    // These signs point each corner's two arms inward along its edges; for example, the top-left
    // corner's arms go right and down.
    const qreal directionsX[] = {1, -1, -1, 1};
    const qreal directionsY[] = {1, 1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        const QPointF corner = corners[i];
        painter.drawLine(corner, corner + QPointF(directionsX[i] * arm, 0));
        painter.drawLine(corner, corner + QPointF(0, directionsY[i] * arm));
    }
}

} // namespace

void paintCropPreview(QPainter& painter, const QRectF& surface, const QImage& frame,
                      const CropUniforms& uniforms)
{
    painter.save();
    // Smooth scaling filters the image bilinearly, close to the GL_LINEAR sampling of the GPU
    // path.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(surface, toQColor(exportBackgroundColor));
    const PreviewLayout layout = previewLayout(uniforms, frame.width(), frame.height(),
                                               qRound(surface.width()), qRound(surface.height()));
    const QRectF frameRect(0, 0, frame.width(), frame.height());
    for (const PreviewBand& band : layout.bands)
        painter.drawImage(placed(band.target, surface), frame, placed(band.source, frameRect));
    if (layout.reticle)
        paintReticle(painter, placed(*layout.reticle, surface), uniforms.time);
    painter.restore();
}

} // namespace orvane
