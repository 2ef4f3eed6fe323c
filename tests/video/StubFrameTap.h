#pragma once

#include "FrameTap.h"
#include "MediaPlayer.h"

#include <QColor>
#include <QImage>

namespace orvane {

// A frame tap whose newest frame a test sets by hand.
class StubFrameTap final : public FrameTap {
public:
    QImage latestFrame() const override { return frame_; }
    std::uint64_t frameSerial() const override { return serial_; }

    void deliver(const QImage& frame)
    {
        frame_ = frame;
        ++serial_;
    }

private:
    QImage frame_;
    std::uint64_t serial_ = 0;
};

// A player that stands still; the preview only needs one to exist.
class IdlePlayer final : public MediaPlayer {
public:
    void play() override {}
    void pause() override {}
    void seek(double) override {}
    void setMuted(bool muted) override { muted_ = muted; }
    bool isMuted() const override { return muted_; }
    double currentSeconds() const override { return 0.0; }
    ObserverToken addPeriodicObserver(double, std::function<void(double)>) override { return 1; }
    void removePeriodicObserver(ObserverToken) override {}

private:
    bool muted_ = false;
};

inline QImage solidFrame(QColor color, int width = 1920, int height = 1080)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace orvane
