/*
 * Turns a clip request into frames: a count of at least one, playheads spaced evenly from start to
 * end, and PNG paths numbered by index.
 */
#include "ClipFramePlan.h"

namespace orvane {

qint64 clipFrameCount(qint64 requestedFrames)
{
    return requestedFrames > 1 ? requestedFrames : 1;
}

double clipFramePlayhead(double startSeconds, double endSeconds, qint64 requestedFrames, qint64 index)
{
    // Three frames from 10 to 20 s give fractions 0, 0.5 and 1, so playheads 10, 15 and 20; fewer
    // than two frames sit at the start.
    const double fraction = requestedFrames < 2
        ? 0.0
        : static_cast<double>(index) / static_cast<double>(requestedFrames - 1);
    return startSeconds + (endSeconds - startSeconds) * fraction;
}

QString clipFramePath(const QString& directory, qint64 index)
{
    return directory + QStringLiteral("/frame_") + QString::asprintf("%04lld", static_cast<long long>(index))
        + QStringLiteral(".png");
}

} // namespace orvane
