#pragma once

#include "EpisodeSource.h"
#include "FfmpegPtr.h"
#include "MediaDecoder.h"
#include "Result.h"

#include <filesystem>
#include <string>

namespace orvane {

// Between two frames asked of one file, a stretch up to this long is decoded through rather than
// sought over: seeking restarts at a keyframe, often further back than the stretch itself.
inline constexpr double kDecodeThroughSeconds = 3.0;

// One camera file of an episode recorded as several, open for an export: the frame it shows at a
// moment of the episode, read at the file's own time. Times asked in rising order keep decoding on,
// so a cut back to a file a little later costs no seek; going back, or far ahead, seeks.
class CameraFileFrames {
public:
    CameraFileFrames(MediaDecoder decoder, SourceClock clock) : decoder_(std::move(decoder)), clock_(clock) {}

    // The latest frame that began at or before the file's time at `episodeSeconds`; before the first
    // frame the first fills in, past the last the last stays. Null only for a file without a frame.
    Result<const AVFrame*> frameAt(double episodeSeconds);
    // True once the file's picture is known to have ended before `episodeSeconds`.
    bool endedBefore(double episodeSeconds) const;
    // Where the file's picture ends on the episode's clock, as far as it was decoded.
    double endSeconds() const { return clock_.episodeTime(heldEndSeconds_); }

    const MediaDecoder& decoder() const { return decoder_; }

private:
    Status restartAt(double fileSeconds);

    MediaDecoder decoder_;
    SourceClock clock_;
    // The frame shown last and the next one decoded after it, at the file's own times.
    FramePtr held_;
    double heldSeconds_ = 0.0;
    double heldEndSeconds_ = 0.0;
    FramePtr ahead_;
    double aheadSeconds_ = 0.0;
    bool started_ = false;
    bool ended_ = false;
};

// `cause` told of `file`: "The camera file close1.mp4 cannot be read (cause's message); nothing was
// exported", with the cause's domain and code.
StudioError cameraFileError(const std::filesystem::path& file, StudioError cause);

} // namespace orvane
