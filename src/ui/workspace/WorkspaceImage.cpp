/*
 * Renders a widget and its children offscreen into a transparent premultiplied image at an integer
 * scale, returning the null image unchanged when allocation fails.
 */
#include "WorkspaceImage.h"

#include <QWidget>

namespace orvane {

QImage renderWidgetImage(QWidget& widget, int scale)
{
    QImage image(widget.size() * scale, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return image;
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return image;
}

} // namespace orvane
