#pragma once

#include "BgraScaler.h"
#include "MediaDecoder.h"
#include "Result.h"

#include <QImage>
#include <QSize>
#include <QTransform>

#include <filesystem>
#include <optional>

namespace orvane {

// Single pictures of a recording, decoded on demand with FFmpeg: thumbnails and stills at a
// given time. Any pixel format the decoder produces (10-bit, 4:2:2 and the rest) comes out as an
// upright Format_ARGB32 picture, turned and mirrored the way the file says it is shown, in the
// colours the player shows (BT.709 for HD that states no matrix). Not thread-safe: one reader per
// worker thread.
class RecordingFrameReader {
public:
    // A file without a picture fails with FFmpeg's "stream not found".
    static Result<RecordingFrameReader> open(const std::filesystem::path& path);

    // The picture shown at `seconds`, scaled to fit within maxSize (keeping its proportions).
    // Frames that cannot be decoded are skipped; when the stream ends before `seconds`, its last
    // picture is returned. Fails only when no picture at all can be had there. A time a little
    // after the last one asked for is reached by decoding on, without a seek, so following a
    // playhead costs about one frame's decoding per picture.
    Result<QImage> frameAt(double seconds, QSize maxSize);

    const std::filesystem::path& path() const { return decoder_.path(); }

private:
    explicit RecordingFrameReader(MediaDecoder decoder);
    // Decodes on from the current position (and the frame shown last, when kept) to the frame
    // shown at `seconds`, kept as current_; false when none comes.
    Result<bool> decodeUntil(double seconds);
    // Whether `seconds` is reached sooner by decoding on from the frame shown last than by a seek.
    bool canDecodeOnTo(double seconds) const;
    QImage toImage(const AVFrame& frame, QSize maxSize);

    MediaDecoder decoder_;
    BgraScaler scaler_;
    // The frame shown last, and the one decoded after it that was not yet due; both are dropped
    // by a seek.
    FramePtr current_;
    FramePtr ahead_;
    // What stands the stored picture upright: quarter turns and mirrors from the display matrix.
    QTransform upright_;
};

} // namespace orvane
