#include "QtFrameTap.h"

namespace orvane {

QtFrameTap::QtFrameTap(QObject* parent) : QObject(parent)
{
    // The sink may deliver from a decoding thread; the connection queues onto this object's thread.
    connect(&sink_, &QVideoSink::videoFrameChanged, this, &QtFrameTap::takeFrame);
}

void QtFrameTap::takeFrame(const QVideoFrame& frame)
{
    if (!frame.isValid()) {
        return;
    }
    frame_ = frame;
    ++serial_;
}

QImage QtFrameTap::latestFrame() const
{
    if (convertedSerial_ != serial_) {
        converted_ = frame_.toImage().convertToFormat(QImage::Format_ARGB32);
        convertedSerial_ = serial_;
    }
    return converted_;
}

} // namespace orvane
