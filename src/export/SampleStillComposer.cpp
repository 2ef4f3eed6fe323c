/*
 * Paints the sample's vertical picture with QPainter from one or two stills, filling the frame,
 * two bands or a letterboxed strip depending on the framing mode.
 */
#include "SampleStillComposer.h"
#include "StudioStillName.h"

#include "CropGeometry.h"

#include <QColor>
#include <QPainter>

#include <algorithm>

namespace orvane {
namespace {

// Scales the image to cover `target` completely, centred, cut at its edges.
void drawAspectFill(QPainter& painter, const QImage& image, const QRectF& target)
{
    painter.save();
    painter.setClipRect(target);
    // Sizes are floored at 1 so an empty image does not divide by zero.
    const double width = std::max(image.width(), 1);
    const double height = std::max(image.height(), 1);
    // The larger ratio covers both sides: a 1920 x 1080 still drawn into 1080 x 1920 scales by
    // 1.778 to 3413 x 1920, and the clip cuts its sides.
    const double s = std::max(target.width() / width, target.height() / height);
    QRectF placed(0.0, 0.0, image.width() * s, image.height() * s);
    placed.moveCenter(target.center());
    painter.drawImage(placed, image);
    // Restores the clip so the next band is not cut to this one.
    painter.restore();
}

} // namespace

QString sampleStillResource(std::int64_t camera)
{
    return QStringLiteral(":/stills/%1.png").arg(studioStillName(camera));
}

QImage composeSampleFrame(CropFramingMode mode, const QImage& primary, const QImage& secondary)
{
    const int width = verticalRenderSize.width;
    const int height = verticalRenderSize.height;
    QImage frame(width, height, QImage::Format_ARGB32);
    frame.fill(QColor::fromRgbF(exportBackgroundColor.red, exportBackgroundColor.green, exportBackgroundColor.blue,
                                exportBackgroundColor.alpha));
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    switch (mode) {
    case CropFramingMode::single916:
        drawAspectFill(painter, primary, QRectF(0, 0, width, height));
        break;
    case CropFramingMode::split2Up:
        drawAspectFill(painter, primary, QRectF(0, 0, width, splitBandHeight));
        drawAspectFill(painter, secondary, QRectF(0, splitLowerBandY, width, splitBandHeight));
        break;
    case CropFramingMode::wide: {
        // This is the height at full width: a 1920 x 1080 still gives h = 607.5, placed at y =
        // 656.25 in the 1920-tall frame.
        const double h = width / static_cast<double>(std::max(primary.width(), 1)) * primary.height();
        painter.drawImage(QRectF(0.0, (height - h) / 2.0, width, h), primary);
        break;
    }
    }
    return frame;
}

} // namespace orvane
