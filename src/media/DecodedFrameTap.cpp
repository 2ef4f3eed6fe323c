/*
 * show() records the wanted time under the shared mutex and, unless a decode is already running,
 * starts one task on a one-thread pool that decodes until no time is pending. The task opens a
 * RecordingFrameReader on first use and decodes with the mutex released, then relocks to publish
 * the picture and bump the serial. All of this lives in Shared, which the task captures. Failures
 * are queued to the tap's thread and reported once per tap.
 */
#include "DecodedFrameTap.h"

#include "RecordingFrameReader.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace orvane {

// What the tap shares with its decoding worker.
struct DecodedFrameTap::Shared {
    std::mutex mutex;
    std::condition_variable idle;
    std::optional<double> pending;
    bool decoding = false;
    // Counts show() calls; a picture decoded for a time asked before the last "no picture" is late.
    std::uint64_t asked = 0;
    std::uint64_t blankedAt = 0;
    QImage latest;
    std::atomic<std::uint64_t> serial{0};
    // Opened at the first decode and used only by the worker.
    std::optional<RecordingFrameReader> reader;
};

DecodedFrameTap::DecodedFrameTap(std::filesystem::path file, QObject* parent)
    : QObject(parent), file_(std::move(file)), shared_(std::make_shared<Shared>())
{
    pool_.setMaxThreadCount(1);
}

DecodedFrameTap::~DecodedFrameTap()
{
    pool_.waitForDone();
}

void DecodedFrameTap::show(std::optional<double> fileSeconds)
{
    std::lock_guard lock(shared_->mutex);
    ++shared_->asked;
    if (!fileSeconds) {
        shared_->pending.reset();
        shared_->blankedAt = shared_->asked;
        // Also bumps when the serial is still 0, so a blank asked for before any picture still
        // shows readers a change.
        if (!shared_->latest.isNull() || shared_->serial == 0) {
            shared_->latest = QImage();
            shared_->serial.fetch_add(1);
        }
        return;
    }
    shared_->pending = *fileSeconds;
    if (shared_->decoding)
        return;
    shared_->decoding = true;
    pool_.start([this, shared = shared_, file = file_] {
        std::unique_lock lock(shared->mutex);
        while (shared->pending) {
            const double seconds = *shared->pending;
            // The request count when this time was taken; a later show(nullopt) sets blankedAt
            // above it, so the picture is dropped. Example: taken at 3, blanked at 4, and 3 > 4
            // fails.
            const std::uint64_t asked = shared->asked;
            shared->pending.reset();
            // Released while decoding, so show() can replace the pending time and latestFrame()
            // can read without waiting.
            lock.unlock();
            QString problem;
            QImage picture;
            if (!shared->reader) {
                auto opened = RecordingFrameReader::open(file);
                if (opened)
                    shared->reader.emplace(std::move(opened).value());
                else
                    problem = QString::fromStdString(opened.error().message);
            }
            if (shared->reader) {
                auto decoded = shared->reader->frameAt(seconds, QSize(kLongestSidePx, kLongestSidePx));
                if (decoded)
                    picture = std::move(decoded).value();
                else
                    problem = QString::fromStdString(decoded.error().message);
            }
            // The queued call runs reportProblem on the tap's thread, the only place listener_ and
            // reported_ are touched.
            if (!problem.isEmpty())
                QMetaObject::invokeMethod(this, [this, problem] { reportProblem(problem); }, Qt::QueuedConnection);
            lock.lock();
            if (asked > shared->blankedAt) {
                shared->latest = std::move(picture);
                shared->serial.fetch_add(1);
            }
        }
        // Cleared under the same lock that found nothing pending, so show() either sees decoding
        // and leaves its time to this loop, or starts a fresh task.
        shared->decoding = false;
        shared->idle.notify_all();
    });
}

QImage DecodedFrameTap::latestFrame() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->latest;
}

std::uint64_t DecodedFrameTap::frameSerial() const
{
    return shared_->serial.load();
}

void DecodedFrameTap::setProblemListener(ProblemListener listener)
{
    listener_ = std::move(listener);
}

void DecodedFrameTap::reportProblem(const QString& problem)
{
    // One file, one complaint: a file that cannot be read fails the same way at every time.
    if (!listener_ || reported_)
        return;
    reported_ = true;
    listener_(problem);
}

void DecodedFrameTap::waitForPictures() const
{
    std::unique_lock lock(shared_->mutex);
    shared_->idle.wait(lock, [this] { return !shared_->decoding && !shared_->pending; });
}

} // namespace orvane
