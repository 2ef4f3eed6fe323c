#pragma once

#include <QImage>

class QWidget;

namespace orvane {

// Draws a widget and its children into a new image of scale times its size (premultiplied RGBA,
// 8 bits a sample), laid out at its own size in device-independent pixels. A null image when the
// bitmap cannot be allocated.
QImage renderWidgetImage(QWidget& widget, int scale);

} // namespace orvane
