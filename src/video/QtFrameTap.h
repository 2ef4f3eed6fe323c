#pragma once

#include "FrameTap.h"

#include <QObject>
#include <QVideoFrame>
#include <QVideoSink>

namespace orvane {

// Frame tap on a Qt Multimedia video sink. Frames are kept as delivered and converted to
// Format_ARGB32 only when someone asks, so an unwatched player costs no conversions.
class QtFrameTap final : public QObject, public FrameTap {
    Q_OBJECT
public:
    explicit QtFrameTap(QObject* parent = nullptr);

    QVideoSink* sink() { return &sink_; }

    QImage latestFrame() const override;
    std::uint64_t frameSerial() const override { return serial_; }

private:
    void takeFrame(const QVideoFrame& frame);

    QVideoSink sink_;
    QVideoFrame frame_;
    std::uint64_t serial_ = 0;
    mutable QImage converted_;
    mutable std::uint64_t convertedSerial_ = 0;
};

} // namespace orvane
