#pragma once

#include <QImage>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include "StudioError.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>

namespace orvane {

// Encodes images as PNG and writes them to files on worker threads, so drawing the next frame
// overlaps with compressing the last one. A file is written whole or not at all; every file that
// could not be written is reported by finish(). A failure that every later file would meet too (a
// full disk, a read-only file system) stops the writer: it is reported once and later files are
// dropped.
class PngFrameWriter {
public:
    PngFrameWriter();
    ~PngFrameWriter();
    PngFrameWriter(const PngFrameWriter&) = delete;
    PngFrameWriter& operator=(const PngFrameWriter&) = delete;

    // Queues one file; blocks while too many are still being encoded. A null image is reported as
    // a failure of that file.
    void write(const QImage& image, const QString& path);

    // Waits for every queued file; one message per file that could not be written, in queue order.
    QStringList finish();

    // Whether a failure has stopped the writer; the caller need draw no more frames.
    bool stopped() const { return stopped_; }

    // Encodes (in bands on worker threads when bands > 1) and writes one file now; the reason,
    // naming the file, when it fails.
    static std::optional<StudioError> writeNow(const QImage& image, const QString& path, int bands = 1);

private:
    void recordFailure(qint64 order, const StudioError& failure);

    QThreadPool pool_;
    QSemaphore slots_;
    std::mutex failuresMutex_;
    std::map<qint64, QString> failures_;
    qint64 queued_ = 0;
    std::atomic<bool> stopped_ = false;
};

} // namespace orvane
