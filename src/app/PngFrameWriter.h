#pragma once

#include <QImage>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <map>
#include <optional>
#include <mutex>

namespace orvane {

// Encodes images as PNG and writes them to files on worker threads, so drawing the next frame
// overlaps with compressing the last one. A file is written whole or not at all; every file that
// could not be written is reported by finish().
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

    // Encodes (in bands on worker threads when bands > 1) and writes one file now; the reason when
    // it fails.
    static std::optional<QString> writeNow(const QImage& image, const QString& path, int bands = 1);

private:
    void recordFailure(qint64 order, const QString& message);

    QThreadPool pool_;
    QSemaphore slots_;
    std::mutex failuresMutex_;
    std::map<qint64, QString> failures_;
    qint64 queued_ = 0;
};

} // namespace orvane
