/*
 * Decodes one frame of the project's recording at each highlight's start, on a worker thread, and
 * keeps the frames by recording path and start time. When the project changes, the code collects
 * the starts that have no picture and hands them to one background batch. When that batch
 * finishes, its results are stored, picturesChanged is emitted, and the code checks again for
 * starts still missing.
 */
#include "HighlightThumbnails.h"

#include "RecordingFrameReader.h"
#include "StudioBackdrop.h"
#include "StudioViewModel.h"
#include "WatcherWait.h"

#include <QtConcurrent>

#include <cstdio>

namespace orvane {

HighlightThumbnails::HighlightThumbnails(StudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(viewModel)
{
    connect(&watcher_, &QFutureWatcher<Decoded>::finished, this, &HighlightThumbnails::takeDecoded);
    connect(&viewModel_, &StudioViewModel::projectChanged, this, &HighlightThumbnails::decodeMissing);
    decodeMissing();
}

HighlightThumbnails::~HighlightThumbnails()
{
    // Waits for any batch still running before the watcher is destroyed.
    watcher_.waitForFinished();
}

QImage HighlightThumbnails::pictureAt(double seconds) const
{
    const auto& source = viewModel_.project().sourceURL;
    if (!source)
        return {};
    // The key includes the recording's path, so pictures from one recording are never shown for
    // another.
    const auto found = pictures_.find({*source, seconds});
    return found == pictures_.end() ? QImage() : found->second;
}

void HighlightThumbnails::decodeMissing()
{
    const auto& source = viewModel_.project().sourceURL;
    // Runs only one batch at a time; takeDecoded calls this method again, so starts added in the
    // meantime are still picked up.
    if (!source || watcher_.isRunning())
        return;
    std::vector<double> starts;
    for (const auto& hook : viewModel_.project().hooks)
        if (pictures_.count({*source, hook.start}) == 0)
            starts.push_back(hook.start);
    if (starts.empty())
        return;
    // The worker gets its own copies of the path and starts and never touches the view model.
    watcher_.setFuture(QtConcurrent::run([file = *source, starts] {
        Decoded decoded;
        auto reader = RecordingFrameReader::open(file);
        for (const double start : starts) {
            QImage picture;
            if (reader) {
                auto frame = reader->frameAt(start, QSize(kLongestSidePx, kLongestSidePx));
                if (frame)
                    picture = std::move(frame).value();
                else
                    std::fprintf(stderr, "orvane: no thumbnail at %.2f s: %s\n", start, frame.error().message.c_str());
            }
            // A failed start gets the backdrop stored under its key, so later calls do not try it
            // again.
            decoded.emplace_back(Key{file, start}, picture.isNull() ? studioBackdropImage() : picture);
        }
        return decoded;
    }));
}

void HighlightThumbnails::takeDecoded()
{
    // Runs on the watcher's thread through its finished signal, so pictures_ is only changed
    // there; a start that appears twice simply overwrites its own key.
    for (auto& [key, picture] : watcher_.result())
        pictures_[key] = picture;
    emit picturesChanged();
    // The project may have changed while this batch was decoded.
    decodeMissing();
}

void HighlightThumbnails::waitForPictures()
{
    waitForWatcher(watcher_);
}

} // namespace orvane
