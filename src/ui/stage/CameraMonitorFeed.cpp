/*
 * Produces each camera monitor's pixmap by cropping the latest frame of a frame tap on a single
 * worker thread. A timer drives refresh, which starts a cut only when no cut is running and a tap,
 * a frame serial or a requested size has changed. takeShots stores the finished shots and emits
 * shotsChanged. shot returns the last stored pixmap and records the size it was asked for, which
 * schedules another refresh; in headless snapshot mode with camera files it crops synchronously
 * instead. wanted_, cutTaps_, cutSerials_, cutOnce_ and sizesChanged_ are read and written only on
 * the object's own thread, and the worker receives copies of pictures, sizes and aims.
 */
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
    // One thread means cuts never overlap, and refresh also skips while one is running.
    pool_.setMaxThreadCount(1);
    timer_.setInterval(kRefreshIntervalMs);
    connect(&timer_, &QTimer::timeout, this, &CameraMonitorFeed::refresh);
    connect(&watcher_, &QFutureWatcher<Shots>::finished, this, &CameraMonitorFeed::takeShots);
    connect(&viewModel_, &StudioViewModel::videoOutputChanged, this, [this] {
        // Clearing the remembered taps, serials and shots forces the next refresh to cut and keeps
        // pictures from the previous output off the monitors.
        cutTaps_ = {};
        cutOnce_ = false;
        shots_ = {};
        // The timer runs only while there is a video output to read from.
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
    // Blocks until any cut in flight finishes before the watcher and pool are destroyed.
    watcher_.waitForFinished();
}

bool CameraMonitorFeed::showsRecording() const
{
    return viewModel_.videoOutput() != nullptr;
}

QPixmap CameraMonitorFeed::shot(std::int64_t camera, QSize devicePx)
{
    // Camera numbers outside 1 to kCameraCount fall back to the last camera; for example, 0
    // becomes kCameraCount.
    if (camera < 1 || camera > kCameraCount)
        camera = kCameraCount;
    const auto index = static_cast<std::size_t>(camera - 1);
    // A headless snapshot cannot wait for the worker, so the shot is cut now from the current
    // frame and aim.
    if (viewModel_.isHeadlessSnapshot() && viewModel_.showsCameraFiles()) {
        const QImage cut = cameraShot(pictureFrom(currentTaps()[index]), camera, devicePx,
                                      viewModel_.cameraAimAt(camera, viewModel_.playheadSeconds()));
        return cut.isNull() ? QPixmap() : QPixmap::fromImage(cut);
    }
    // The new size is recorded and a refresh queued to run after the current call; this call still
    // returns the pixmap cut at the old size.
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
    // The crop takes its aspect from the requested pixels; 320 by 180 gives about 1.78.
    const double aspect = static_cast<double>(devicePx.width()) / devicePx.height();
    return pictureCut(picture, monitorSourceRect(picture.width(), picture.height(), aspect, camera, aim), devicePx);
}

CameraMonitorFeed::Taps CameraMonitorFeed::currentTaps() const
{
    Taps taps{};
    const bool files = viewModel_.showsCameraFiles();
    for (std::size_t i = 0; i < taps.size(); ++i)
        taps[i] = files ? viewModel_.cameraOutput(static_cast<qint64>(i + 1)) : viewModel_.videoOutput();
    return taps;
}

QImage CameraMonitorFeed::pictureFrom(const FrameTap* tap) const
{
    if (tap == nullptr)
        return {};
    // Before the first frame the monitors show the backdrop the preview shows.
    if (tap->frameSerial() == 0)
        return studioBackdropImage();
    const QImage frame = tap->latestFrame();
    // With camera files a null frame stays null and leaves the monitor blank; a single output
    // falls back to the backdrop.
    if (frame.isNull() && !viewModel_.showsCameraFiles())
        return studioBackdropImage();
    return frame;
}

void CameraMonitorFeed::refresh()
{
    // With no output, or with a cut still running, nothing starts; the next tick or takeShots
    // tries again.
    if (viewModel_.videoOutput() == nullptr || watcher_.isRunning())
        return;
    const Taps taps = currentTaps();
    Serials serials{};
    for (std::size_t i = 0; i < taps.size(); ++i)
        serials[i] = taps[i] ? taps[i]->frameSerial() : 0;
    // A new tap, any changed serial or the very first pass calls for new pictures; a size change
    // alone also leads to a cut.
    const bool newPicture = taps != cutTaps_ || serials != cutSerials_ || !cutOnce_;
    if (!newPicture && !sizesChanged_)
        return;
    cutTaps_ = taps;
    cutSerials_ = serials;
    cutOnce_ = true;
    sizesChanged_ = false;
    std::array<QImage, kCameraCount> pictures;
    for (std::size_t i = 0; i < taps.size(); ++i)
        pictures[i] = i > 0 && taps[i] == taps[0] ? pictures[0] : pictureFrom(taps[i]);
    startCutting(pictures);
}

void CameraMonitorFeed::startCutting(const std::array<QImage, kCameraCount>& pictures)
{
    // Sizes are copied so the worker uses those wanted at start; later requests set sizesChanged_
    // for the next cut.
    const auto sizes = wanted_;
    // Each camera aims where its speaker's face is at the picture's time.
    std::array<CameraAim, kCameraCount> aims{};
    for (std::size_t i = 0; i < aims.size(); ++i)
        aims[i] = viewModel_.cameraAimAt(static_cast<qint64>(i + 1), viewModel_.playheadSeconds());
    watcher_.setFuture(QtConcurrent::run(&pool_, [pictures, sizes, aims] {
        Shots shots;
        for (std::size_t i = 0; i < shots.size(); ++i)
            shots[i] = cameraShot(pictures[i], static_cast<std::int64_t>(i + 1), sizes[i], aims[i]);
        return shots;
    }));
}

void CameraMonitorFeed::takeShots()
{
    const Shots shots = watcher_.result();
    // A camera file without a picture leaves its monitor empty (the tile's matte), never showing
    // its last one.
    const bool blanksShow = viewModel_.showsCameraFiles();
    for (std::size_t i = 0; i < shots.size(); ++i)
        if (!shots[i].isNull() || blanksShow)
            shots_[i] = QPixmap::fromImage(shots[i]);
    emit shotsChanged();
    // A monitor resized while these were cut wants its size now, not at the next tick.
    if (sizesChanged_)
        refresh();
}

} // namespace orvane
