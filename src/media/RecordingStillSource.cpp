/*
 * Decodes stills with QtConcurrent on a one-thread pool, watched by a QFutureWatcher whose
 * finished signal is handled on this object's thread. request starts a decode when idle; otherwise
 * it stores the time in waiting_. When a decode finishes, finished either starts the waiting time
 * and discards the result, or passes the picture or problem to the handlers. The reader is opened
 * inside the job and reached through a shared pointer that the job copies.
 */
#include "RecordingStillSource.h"

#include "RecordingFrameReader.h"

#include <QtConcurrent>

namespace orvane {

RecordingStillSource::RecordingStillSource(std::filesystem::path file, PictureHandler onPicture,
                                           ProblemHandler onProblem, QObject* parent)
    : QObject(parent)
    , file_(std::move(file))
    , onPicture_(std::move(onPicture))
    , onProblem_(std::move(onProblem))
    , reader_(std::make_shared<std::optional<RecordingFrameReader>>())
{
    pool_.setMaxThreadCount(1);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, &RecordingStillSource::finished);
}

RecordingStillSource::~RecordingStillSource()
{
    // Blocks until a running decode ends before the members it reports to are destroyed.
    watcher_.waitForFinished();
}

void RecordingStillSource::request(double seconds)
{
    if (watcher_.isRunning()) {
        // Only the newest waiting time is kept; for example, requests at 3, 4 and 5 s during one
        // decode leave just 5.
        waiting_ = seconds;
        return;
    }
    start(seconds);
}

void RecordingStillSource::start(double seconds)
{
    watcher_.setFuture(QtConcurrent::run(&pool_, [file = file_, reader = reader_, seconds] {
        Outcome outcome;
        outcome.seconds = seconds;
        // A failed open leaves the reader empty, so the next request tries to open it again.
        if (!*reader) {
            auto opened = RecordingFrameReader::open(file);
            if (!opened) {
                outcome.problem = QString::fromStdString(opened.error().message);
                return outcome;
            }
            reader->emplace(std::move(opened).value());
        }
        auto picture = (*reader)->frameAt(seconds, QSize(kLongestSidePx, kLongestSidePx));
        if (picture)
            outcome.picture = std::move(picture).value();
        else
            outcome.problem = QString::fromStdString(picture.error().message);
        return outcome;
    }));
}

void RecordingStillSource::finished()
{
    const Outcome outcome = watcher_.result();
    if (waiting_) {
        // A newer request supersedes this picture.
        const double next = *waiting_;
        waiting_.reset();
        start(next);
        return;
    }
    // A null picture marks a failure. When the problem handler is empty, the failure is dropped.
    if (!outcome.picture.isNull())
        onPicture_(outcome.picture, outcome.seconds);
    else if (onProblem_)
        onProblem_(outcome.problem);
}

} // namespace orvane
