/*
 * Reads one camera file forward on demand. It keeps the last frame shown (held) and the next one
 * decoded after it (ahead), so requests at rising times only decode on. frameAt turns episode time
 * into file time and seeks through restartAt when a request goes back or jumps far. It then
 * decodes until the ahead frame begins after the requested time. endedBefore reads that same state
 * once decoding has reached the end of the stream.
 */
#include "CameraFileFrames.h"

namespace orvane {
namespace {

// Container time bases are not exact in seconds; a frame stamped a hair after its slot still owns it.
constexpr double kTimestampToleranceSeconds = 1e-4;

} // namespace

// Clears both frames and the end flag so the decode loop starts fresh from the seek point;
// started_ makes only the first request seek unconditionally.
Status CameraFileFrames::restartAt(double fileSeconds)
{
    held_.reset();
    ahead_.reset();
    ended_ = false;
    started_ = true;
    return decoder_.seekTo(fileSeconds);
}

Result<const AVFrame*> CameraFileFrames::frameAt(double episodeSeconds)
{
    const double seconds = clock_.fileTime(episodeSeconds);
    const double decodedUpTo = ahead_ ? aheadSeconds_ : heldSeconds_;
    const bool back = held_ && seconds < heldSeconds_ - kTimestampToleranceSeconds;
    // With held at 12.0 s and nothing ahead, a request at 16.0 s is 4.0 s on and seeks, while 14.0
    // s is decoded through.
    const bool farAhead = (held_ || ahead_) && seconds - decodedUpTo > kDecodeThroughSeconds;
    if (!started_ || back || farAhead) {
        if (auto sought = restartAt(seconds); !sought) {
            return sought.error();
        }
    }
    while (true) {
        // The ahead frame becomes held once it starts at or before the requested time; its end is
        // its start plus its duration.
        if (ahead_ && aheadSeconds_ <= seconds + kTimestampToleranceSeconds) {
            heldSeconds_ = aheadSeconds_;
            heldEndSeconds_ = aheadSeconds_ + decoder_.frameDurationSeconds(*ahead_);
            held_ = std::move(ahead_);
            continue;
        }
        // Stops once a decoded frame lies beyond the request or the stream has ended.
        if (ahead_ || ended_) {
            break;
        }
        auto next = decoder_.nextFrame();
        if (!next) {
            return next.error();
        }
        // A null frame marks the end of the stream.
        if (!next.value()) {
            ended_ = true;
            continue;
        }
        aheadSeconds_ = decoder_.frameSeconds(**next);
        ahead_ = std::move(next.value());
    }
    // Before the first frame's time nothing is held yet, so the first decoded frame is returned.
    return held_ ? held_.get() : ahead_.get();
}

bool CameraFileFrames::endedBefore(double episodeSeconds) const
{
    // Needs end of stream and no ahead frame, so the held frame is the file's last.
    return ended_ && !ahead_ && held_ &&
           clock_.fileTime(episodeSeconds) >= heldEndSeconds_ - kTimestampToleranceSeconds;
}

StudioError cameraFileError(const std::filesystem::path& file, StudioError cause)
{
    // Only the message is rewritten; the cause's domain and code pass through unchanged.
    cause.message = "The camera file " + file.filename().string() + " cannot be read (" + cause.message +
                    "); nothing was exported";
    return cause;
}

} // namespace orvane
