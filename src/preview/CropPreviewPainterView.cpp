/*
 * Paints the preview on each paint event: it fetches the coordinator's picture, advances the
 * spring one step for that picture's size, and paints both over the whole widget.
 */
#include "CropPreviewPainterView.h"

#include "CropPreviewCoordinator.h"
#include "CropPreviewPainter.h"

#include <QPainter>

namespace orvane {

CropPreviewPainterView::CropPreviewPainterView(CropPreviewCoordinator& coordinator, QWidget* parent)
    : QWidget(parent), coordinator_(coordinator)
{
    // paintCropPreview fills every pixel, so Qt can skip erasing the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CropPreviewPainterView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& frame = coordinator_.currentFrame();
    const CropUniforms uniforms = coordinator_.advanceFrame(frame.width(), frame.height());
    paintCropPreview(painter, rect(), frame, uniforms);
}

} // namespace orvane
