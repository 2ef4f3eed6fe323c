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
// of the player's current frame, or of the studio backdrop before the first frame arrives. When
// the cameras are files, each monitor shows its own file's whole picture at the playhead instead,
// and a monitor without a file, or whose file has no picture there, shows the empty matte. The
// cuts are scaled on a worker thread at most ten times a second, so playback never waits on them;
// the monitors only draw ready pixmaps (in renders, which run no event loop, camera files are cut
// when asked). With the sample (no video attached) it makes nothing and the monitors keep their
// stills.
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
    using Taps = std::array<const FrameTap*, kCameraCount>;
    using Serials = std::array<std::uint64_t, kCameraCount>;

    // Each monitor's tap: the one video's for every camera, else its camera file's (or null).
    Taps currentTaps() const;
    // What a monitor cuts from its tap: the backdrop before the first frame, the frame, or null
    // (the matte) when a camera file has none.
    QImage pictureFrom(const FrameTap* tap) const;
    void refresh();
    void startCutting(const std::array<QImage, kCameraCount>& pictures);
    void takeShots();

    StudioViewModel& viewModel_;
    QTimer timer_;
    QThreadPool pool_;
    QFutureWatcher<Shots> watcher_;
    std::array<QSize, kCameraCount> wanted_{};
    std::array<QPixmap, kCameraCount> shots_{};
    Taps cutTaps_{};
    Serials cutSerials_{};
    bool sizesChanged_ = false;
    bool cutOnce_ = false;
};

} // namespace orvane
