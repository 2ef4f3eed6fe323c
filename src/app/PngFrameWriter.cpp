/*
 * Runs PNG encoding and atomic writes on a private thread pool while the caller keeps drawing.
 * write() numbers each file, takes a semaphore slot and queues a task that calls writeNow and then
 * returns the slot. Failures are stored in a map keyed by that number, under a mutex, so finish()
 * can list them in queue order. stopped_ makes both write() and queued tasks skip their work.
 */
#include "PngFrameWriter.h"

#include "PngEncoder.h"

#include "WriteFileAtomically.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace orvane {
namespace {

// Images waiting for or in encoding at once: enough to keep the workers busy, few enough to bound
// memory at two-times resolution.
constexpr int kMaxPendingImages = 4;

} // namespace

PngFrameWriter::PngFrameWriter()
    : slots_(kMaxPendingImages)
{
    // Keeps at least one thread even when idealThreadCount reports fewer.
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PngFrameWriter::~PngFrameWriter()
{
    // Queued tasks capture this, so the pool must drain before the members they touch are
    // destroyed.
    pool_.waitForDone();
}

std::optional<StudioError> PngFrameWriter::writeNow(const QImage& image, const QString& path, int bands)
{
    const auto failed = [&](const char* reason) {
        return StudioError{"Render", 0, "could not write " + path.toStdString() + ": " + reason};
    };
    if (image.isNull())
        return failed("the image could not be created");
    const auto encoded = encodePng(image, bands);
    if (!encoded)
        return failed("the image could not be encoded as PNG");
    const Status written = writeFileAtomically(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                               std::string_view(encoded->constData(), static_cast<std::size_t>(encoded->size())));
    if (!written)
        return written.error();
    return std::nullopt;
}

void PngFrameWriter::write(const QImage& image, const QString& path)
{
    if (stopped_)
        return;
    // queued_ is only touched by the calling thread, and the number is taken before blocking, so
    // numbers follow call order.
    const qint64 order = queued_++;
    // Blocks once kMaxPendingImages tasks hold slots; every task releases its slot, whether it
    // wrote, skipped or failed.
    slots_.acquire();
    pool_.start([this, image, path, order] {
        if (!stopped_)
            if (const auto failure = writeNow(image, path))
                recordFailure(order, *failure);
        slots_.release();
    });
}

void PngFrameWriter::recordFailure(qint64 order, const StudioError& failure)
{
    // These reasons hold for every later file too: one report, and no more writing.
    const bool stopsEverything = failure.domain == "System" && (failure.code == ENOSPC || failure.code == EDQUOT ||
                                                                 failure.code == EFBIG || failure.code == EROFS ||
                                                                 failure.code == EIO);
    const std::lock_guard lock(failuresMutex_);
    // Checked again under the lock, so once a stopping failure is stored, reports from tasks
    // already running are dropped.
    if (stopped_)
        return;
    if (stopsEverything)
        stopped_ = true;
    failures_.emplace(order, QString::fromStdString(failure.message));
}

QStringList PngFrameWriter::finish()
{
    pool_.waitForDone();
    const std::lock_guard lock(failuresMutex_);
    QStringList messages;
    for (const auto& [order, message] : failures_)
        messages << message;
    // Cleared so that a second finish() repeats nothing.
    failures_.clear();
    return messages;
}

} // namespace orvane
