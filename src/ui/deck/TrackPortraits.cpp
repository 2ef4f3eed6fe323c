/*
 * Keeps one portrait image per track camera, decoded on a worker thread. wanted() describes what
 * the current project calls for, and decode starts one background job for it unless one is running
 * or it is already shown. takeDecoded stores the results, records what they were made for, and
 * calls decode again to catch changes made meanwhile. portrait() returns a null image whenever
 * shown_ differs from wanted(), so pictures made for an older project are not returned.
 */
#include "TrackPortraits.h"

#include "MonitorFraming.h"
#include "PictureCut.h"
#include "RecordingFrameReader.h"
#include "StudioViewModel.h"
#include "TapeTimelineMath.h"
#include "WatcherWait.h"

#include <QtConcurrent>

#include <cstdio>

namespace orvane {
namespace {

// The picture a face is cut from: large enough that a face a tenth of its height still fills the
// portrait's pixels.
constexpr int kPictureLongestSidePx = 1920;

} // namespace

TrackPortraits::TrackPortraits(StudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(viewModel)
{
    connect(&watcher_, &QFutureWatcher<Decoded>::finished, this, &TrackPortraits::takeDecoded);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &TrackPortraits::decode);
    // Decoding at construction gives an already loaded project its portraits without waiting for a
    // change.
    decode();
}

TrackPortraits::~TrackPortraits()
{
    // Any running job is waited for before the watcher holding its future is destroyed.
    watcher_.waitForFinished();
}

QImage TrackPortraits::portrait(std::int64_t camera) const
{
    // The whole Wanted is compared: file, portrait times and faces, and close-shot aims.
    if (!(shown_ == wanted()))
        return {};
    const auto found = pictures_.find(camera);
    return found == pictures_.end() ? QImage() : found->second;
}

TrackPortraits::Wanted TrackPortraits::wanted() const
{
    const StudioProject& project = viewModel_.project();
    Wanted wanted;
    // Without a source recording the Wanted stays empty, and decode starts nothing for it.
    if (!project.sourceURL)
        return wanted;
    wanted.file = *project.sourceURL;
    for (const WaveformTrackRow& row : waveformTrackRows()) {
        const auto portrait = trackPortrait(project.faces, project.cameraSegments, row.avatarCam);
        if (!portrait)
            continue;
        wanted.portraits.emplace(row.avatarCam, *portrait);
        if (!portrait->face)
            wanted.closeShots.emplace(row.avatarCam, viewModel_.cameraAimAt(row.avatarCam, portrait->seconds));
    }
    return wanted;
}

void TrackPortraits::decode()
{
    const Wanted next = wanted();
    // An empty request never starts a job; shown_ keeps its old value, so portrait() returns null
    // images until a request with portraits is decoded.
    if (watcher_.isRunning() || next == shown_ || next.portraits.empty())
        return;
    decoding_ = next;
    // The job captures its own copy of the request and does not touch the view model from the
    // worker thread.
    watcher_.setFuture(QtConcurrent::run([next] {
        Decoded decoded;
        auto reader = RecordingFrameReader::open(next.file);
        // A file that cannot be opened yields an empty map; takeDecoded still marks the request
        // shown, so every portrait stays null for it.
        if (!reader)
            return decoded;
        const QSize side(kSidePx, kSidePx);
        for (const auto& [camera, portrait] : next.portraits) {
            auto picture = reader->frameAt(portrait.seconds, QSize(kPictureLongestSidePx, kPictureLongestSidePx));
            // A frame that cannot be read is logged and skipped; other cameras still get their
            // pictures.
            if (!picture) {
                std::fprintf(stderr, "orvane: no portrait at %.2f s: %s\n", portrait.seconds,
                             picture.error().message.c_str());
                continue;
            }
            const QImage& frame = *picture;
            const GeometryRect cut =
                portrait.face ? portraitSquare(frame.width(), frame.height(), *portrait.face)
                              : monitorSourceRect(frame.width(), frame.height(), 1.0, camera, next.closeShots.at(camera));
            decoded.emplace(camera, pictureCut(frame, cut, side));
        }
        return decoded;
    }));
}

void TrackPortraits::takeDecoded()
{
    pictures_ = watcher_.result();
    // shown_ takes the request these pictures were made for, which may already differ from the
    // current wanted().
    shown_ = decoding_;
    emit portraitsChanged();
    // The project may have changed while these were decoded.
    decode();
}

void TrackPortraits::waitForPictures()
{
    waitForWatcher(watcher_);
}

} // namespace orvane
