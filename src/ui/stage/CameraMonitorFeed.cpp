#include "CameraMonitorFeed.h"

#include "FrameTap.h"
#include "MonitorFraming.h"
#include "PictureCut.h"
#include "StudioBackdrop.h"
#include "StudioViewModel.h"

#include <QtConcurrent>

#include <cmath>

namespace orvane {

CameraMonitorFeed::CameraMonitorFeed(StudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(viewModel)
{
    pool_.setMaxThreadCount(1);
    timer_.setInterval(kRefreshIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &CameraMonitorFeed::refresh);
    connect(&watcher_, &QFutureWatcher<Shots>::finished, this, &CameraMonitorFeed::takeShots);
    connect(&viewModel_, &StudioViewModel::videoOutputChanged, this, [this] {
        cutTap_ = nullptr;
        cutOnce_ = false;
        shots_ = {};
        if (showsRecording())
            timer_.start();
        else
            timer_.stop();
        refresh();
        emit shotsChanged();
    });
    if (showsRecording())
        timer_.start();
}

CameraMonitorFeed::~CameraMonitorFeed()
{
    watcher_.waitForFinished();
}

bool CameraMonitorFeed::showsRecording() const
{
    return viewModel_.videoOutput() != nullptr;
}

QPixmap CameraMonitorFeed::shot(std::int64_t camera, QSize devicePx)
{
    if (camera < 1 || camera > kCameraCount)
        camera = kCameraCount;
    const auto index = static_cast<std::size_t>(camera - 1);
    if (wanted_[index] != devicePx) {
        wanted_[index] = devicePx;
        sizesChanged_ = true;
        QTimer::singleShot(0, this, &CameraMonitorFeed::refresh);
    }
    return shots_[index];
}

QImage CameraMonitorFeed::cameraShot(const QImage& picture, std::int64_t camera, QSize devicePx, const CameraAim& aim)
{
    if (picture.isNull() || devicePx.isEmpty())
        return {};
    const double aspect = static_cast<double>(devicePx.width()) / devicePx.height();
    return pictureCut(picture, monitorSourceRect(picture.width(), picture.height(), aspect, camera, aim), devicePx);
}

void CameraMonitorFeed::refresh()
{
    const FrameTap* tap = viewModel_.videoOutput();
    if (tap == nullptr || watcher_.isRunning())
        return;
    const std::uint64_t serial = tap->frameSerial();
    const bool newPicture = tap != cutTap_ || serial != cutSerial_ || !cutOnce_;
    if (!newPicture && !sizesChanged_)
        return;
    cutTap_ = tap;
    cutSerial_ = serial;
    cutOnce_ = true;
    sizesChanged_ = false;
    QImage picture = serial > 0 ? tap->latestFrame() : QImage();
    // Before the first frame the monitors show the backdrop the preview shows.
    startCutting(picture.isNull() ? studioBackdropImage() : picture);
}

void CameraMonitorFeed::startCutting(const QImage& picture)
{
    const auto sizes = wanted_;
    // Each camera aims where its speaker's face is at the picture's time.
    std::array<CameraAim, kCameraCount> aims{};
    for (std::size_t i = 0; i < aims.size(); ++i)
        aims[i] = viewModel_.cameraAimAt(static_cast<qint64>(i + 1), viewModel_.playheadSeconds());
    watcher_.setFuture(QtConcurrent::run(&pool_, [picture, sizes, aims] {
        Shots shots;
        for (std::size_t i = 0; i < shots.size(); ++i)
            shots[i] = cameraShot(picture, static_cast<std::int64_t>(i + 1), sizes[i], aims[i]);
        return shots;
    }));
}

void CameraMonitorFeed::takeShots()
{
    const Shots shots = watcher_.result();
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (!shots[i].isNull())
            shots_[i] = QPixmap::fromImage(shots[i]);
    emit shotsChanged();
    // A monitor resized while these were cut wants its size now, not at the next tick.
    if (sizesChanged_)
        refresh();
}

} // namespace orvane
