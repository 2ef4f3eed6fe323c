#include "PngFrameWriter.h"

#include "PngEncoder.h"

#include <QSaveFile>

#include <algorithm>

namespace orvane {
namespace {

// Images waiting for or in encoding at once: enough to keep the workers busy, few enough to bound
// memory at two-times resolution.
constexpr int kMaxPendingImages = 4;

} // namespace

PngFrameWriter::PngFrameWriter()
    : slots_(kMaxPendingImages)
{
    pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

PngFrameWriter::~PngFrameWriter()
{
    pool_.waitForDone();
}

std::optional<QString> PngFrameWriter::writeNow(const QImage& image, const QString& path, int bands)
{
    if (image.isNull())
        return QStringLiteral("the image could not be created");
    const auto encoded = encodePng(image, bands);
    if (!encoded)
        return QStringLiteral("the image could not be encoded as PNG");

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(*encoded) != encoded->size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

void PngFrameWriter::write(const QImage& image, const QString& path)
{
    const qint64 order = queued_++;
    slots_.acquire();
    pool_.start([this, image, path, order] {
        if (const auto error = writeNow(image, path))
            recordFailure(order, QStringLiteral("could not write %1: %2").arg(path, *error));
        slots_.release();
    });
}

void PngFrameWriter::recordFailure(qint64 order, const QString& message)
{
    const std::lock_guard lock(failuresMutex_);
    failures_.emplace(order, message);
}

QStringList PngFrameWriter::finish()
{
    pool_.waitForDone();
    const std::lock_guard lock(failuresMutex_);
    QStringList messages;
    for (const auto& [order, message] : failures_)
        messages << message;
    failures_.clear();
    return messages;
}

} // namespace orvane
