#pragma once

#include "SpeakerFaces.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <cstdint>

namespace orvane {

class FrameTap;
class StudioViewModel;

// The camera monitors' pictures once a recording is open: each camera's cut (monitorSourceRect)
// of the player's current frame, or of the studio backdrop before the first frame arrives. The
// cuts are scaled on a worker thread at most ten times a second, so playback never waits on them;
// the monitors only draw ready pixmaps. With the sample (no video attached) it makes nothing and
// the monitors keep their stills.
class CameraMonitorFeed : public QObject {
    Q_OBJECT

public:
    static constexpr int kCameraCount = 4;
    static constexpr int kRefreshIntervalMs = 100;

    explicit CameraMonitorFeed(StudioViewModel& viewModel, QObject* parent = nullptr);
    ~CameraMonitorFeed() override;

    // Whether the monitors show the recording rather than the sample's stills.
    bool showsRecording() const;
    // The latest cut of camera 1 to 4, asked for at devicePx; it may still have another size
    // while a new one is being made. Null before the first.
    QPixmap shot(std::int64_t camera, QSize devicePx);

    // The camera's cut of a picture, scaled to devicePx.
    static QImage cameraShot(const QImage& picture, std::int64_t camera, QSize devicePx, const CameraAim& aim = {});

signals:
    void shotsChanged();

private:
    using Shots = std::array<QImage, kCameraCount>;

    void refresh();
    void startCutting(const QImage& picture);
    void takeShots();

    StudioViewModel& viewModel_;
    QTimer timer_;
    QThreadPool pool_;
    QFutureWatcher<Shots> watcher_;
    std::array<QSize, kCameraCount> wanted_{};
    std::array<QPixmap, kCameraCount> shots_{};
    const FrameTap* cutTap_ = nullptr;
    std::uint64_t cutSerial_ = 0;
    bool sizesChanged_ = false;
    bool cutOnce_ = false;
};

} // namespace orvane
