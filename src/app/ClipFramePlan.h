#pragma once

#include <QString>

namespace orvane {

// The most frames one clip run writes, numbered in four digits: --frames above it is a mistake, not a clip.
inline constexpr qint64 kMostClipFrames = 9999;

// How many frames a clip run writes: the requested count, but always at least one.
qint64 clipFrameCount(qint64 requestedFrames);

// Playhead of frame index in a clip run: evenly spaced from start to end, both included, and used
// unclamped (a reversed range or times past the episode are drawn as asked).
double clipFramePlayhead(double startSeconds, double endSeconds, qint64 requestedFrames, qint64 index);

// directory + "/frame_" + index zero-padded to at least four digits + ".png".
QString clipFramePath(const QString& directory, qint64 index);

} // namespace orvane
