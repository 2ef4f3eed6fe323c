#include "VerticalClipPipeline.h"

#include "BoundedQueue.h"
#include "ConstantRateSampler.h"
#include "ExportError.h"
#include "FfmpegError.h"

#include <algorithm>
#include <cstdio>
#include <future>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {
namespace {

// Frames in flight between stages. A decoded 4K frame is 12 MB (25 MB at 10 bits) and holds a buffer
// of the decoder's pool, so the decoder hands each one straight to the composer and none waits in
// between; composed frames are a quarter of that, and a few of them keep the encoder, the slowest
// stage, from ever waiting.
constexpr std::size_t kDecodedFramesInFlight = 0;
constexpr std::size_t kComposedFramesInFlight = 4;
// A clip whose picture runs out earlier than this before its end is not what was asked for: the
// recording is damaged or cut short, or the range runs past its end.
constexpr double kAllowedShortfallSeconds = 1.0;

struct TimedFrame {
    FramePtr frame;
    std::int64_t index = 0;
};

using FrameQueue = BoundedQueue<TimedFrame>;

// The first failure of any stage wins; recording it stops every queue so the others wind down.
class FirstFailure {
public:
    explicit FirstFailure(std::vector<FrameQueue*> queues) : queues_(std::move(queues)) {}

    void record(StudioError error)
    {
        {
            std::lock_guard lock(mutex_);
            if (!error_) {
                error_ = std::move(error);
            }
        }
        for (FrameQueue* queue : queues_) {
            queue->abort();
        }
    }

    std::optional<StudioError> error() const
    {
        std::lock_guard lock(mutex_);
        return error_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<StudioError> error_;
    std::vector<FrameQueue*> queues_;
};

// Pushes `count` references to `frame` with consecutive output indices.
bool pushRepeated(FrameQueue& queue, const AVFrame& frame, std::int64_t firstIndex, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i) {
        FramePtr copy(av_frame_clone(&frame));
        if (!copy || !queue.push(TimedFrame{std::move(copy), firstIndex + i})) {
            return false;
        }
    }
    return true;
}

std::string secondsText(double seconds)
{
    char text[32] = {};
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

StudioError pictureEndedEarly(const MediaDecoder& video, double decodedEndSeconds, double clipEndSeconds)
{
    const std::string name = video.path().filename().string();
    const double announced = video.announcedSeconds();
    std::string message;
    if (announced >= clipEndSeconds - kAllowedShortfallSeconds) {
        message = "The recording " + name + " is damaged or cut short: its picture ends at " +
                  secondsText(decodedEndSeconds) + " of the " + secondsText(announced) + " its index announces";
    } else {
        message = "The clip ends at " + secondsText(clipEndSeconds) + ", past the end of the recording " + name +
                  " at " + secondsText(decodedEndSeconds);
    }
    return StudioError{std::string(kFfmpegErrorDomain), AVERROR_EOF, message + "; nothing was exported"};
}

// The clip's stretches of the recording: a tightened clip's pieces, else one run from its start.
std::vector<ClipPiece> clipPieces(const VerticalClipJob& job)
{
    return job.pieces.empty() ? std::vector<ClipPiece>{{job.startSeconds, job.frameCount}} : job.pieces;
}

Status decodeStage(const VerticalClipJob& job, MediaDecoder& video, FrameQueue& out)
{
    const std::vector<ClipPiece> pieces = clipPieces(job);
    if (auto sought = video.seekTo(pieces.front().startSeconds); !sought) {
        return sought;
    }
    FramePtr held;
    double heldEndSeconds = 0.0;
    bool ended = false;
    std::int64_t offset = 0;
    std::int64_t missingFrames = 0;
    std::int64_t producedFrames = 0;
    for (const ClipPiece& piece : pieces) {
        // A long removed stretch is skipped by seeking; a pause's worth is cheaper to decode through.
        if (held && piece.startSeconds - heldEndSeconds > kDecodeThroughSeconds) {
            if (auto sought = video.seekTo(piece.startSeconds); !sought) {
                return sought;
            }
            held.reset();
        }
        ConstantRateSampler sampler(piece.startSeconds, job.framesPerSecond, piece.frameCount);
        while (!ended && !sampler.done()) {
            auto next = video.nextFrame();
            if (!next) {
                return next.error();
            }
            if (!next.value()) {
                ended = true;
                break;
            }
            const double seconds = video.frameSeconds(**next);
            const std::int64_t first = sampler.nextIndex();
            const std::int64_t count = sampler.takeFramesBefore(seconds);
            // Before the first frame there is nothing older to show, so the first frame fills in.
            const AVFrame& shown = held ? *held : **next;
            if (!pushRepeated(out, shown, offset + first, count)) {
                return Done{};
            }
            heldEndSeconds = seconds + video.frameDurationSeconds(**next);
            held = std::move(next.value());
        }
        if (held && !sampler.done()) {
            const std::int64_t first = sampler.nextIndex();
            if (!pushRepeated(out, *held, offset + first, sampler.takeFramesBefore(heldEndSeconds))) {
                return Done{};
            }
        }
        missingFrames += sampler.frameCount() - sampler.nextIndex();
        producedFrames += sampler.nextIndex();
        offset += piece.frameCount;
    }
    const double missingSeconds = static_cast<double>(missingFrames) / job.framesPerSecond;
    // A clip without one frame of its own is never written, however short.
    if (!held || producedFrames == 0 || missingSeconds > kAllowedShortfallSeconds) {
        const ClipPiece& last = pieces.back();
        const double clipEnd = last.startSeconds + static_cast<double>(last.frameCount) / job.framesPerSecond;
        return pictureEndedEarly(video, held ? heldEndSeconds : job.startSeconds, clipEnd);
    }
    out.finish();
    return Done{};
}

StudioError cameraFileEndedEarly(const CameraFileFrames& file)
{
    return StudioError{std::string(kFfmpegErrorDomain), AVERROR_EOF,
                       "The camera file " + file.decoder().path().filename().string() + " has no picture after " +
                           secondsText(file.endSeconds()) + " of the episode; nothing was exported"};
}

// Each output frame from the camera file it shows, at that file's own time. Every file keeps its own
// place, so cutting back and forth between files decodes each of them on from where it was.
Status decodeCameraFilesStage(const VerticalClipJob& job, std::vector<CameraFileFrames>& files, FrameQueue& out)
{
    if (files.empty()) {
        return exportError(1, "No video track found");
    }
    // Frames past a file's end (its last frame held), counted per file: a little is the file's last
    // frame running on, more means the file stopped before the turns given to it.
    std::vector<std::int64_t> missingFrames(files.size(), 0);
    std::int64_t index = 0;
    for (const ClipPiece& piece : clipPieces(job)) {
        for (std::int64_t i = 0; i < piece.frameCount; ++i, ++index) {
            const double seconds = piece.startSeconds + static_cast<double>(i) / job.framesPerSecond;
            const std::size_t* planned = plannedFor(job.compose.pictureOfFrame, index);
            const std::size_t picture = std::min(planned != nullptr ? *planned : 0, files.size() - 1);
            CameraFileFrames& file = files[picture];
            auto shown = file.frameAt(seconds);
            if (!shown) {
                return cameraFileError(file.decoder().path(), shown.error());
            }
            if (shown.value() == nullptr) {
                return cameraFileError(file.decoder().path(),
                                       StudioError{std::string(kFfmpegErrorDomain), AVERROR_EOF, "it holds no picture"});
            }
            if (file.endedBefore(seconds) &&
                static_cast<double>(++missingFrames[picture]) / job.framesPerSecond > kAllowedShortfallSeconds) {
                return cameraFileEndedEarly(file);
            }
            if (!pushRepeated(out, *shown.value(), index, 1)) {
                return Done{};
            }
        }
    }
    out.finish();
    return Done{};
}

Status forwardComposed(FrameComposer& composer, FrameQueue& out)
{
    auto& ready = composer.ready();
    while (!ready.empty()) {
        FramePtr frame = std::move(ready.front());
        ready.pop_front();
        const std::int64_t index = frame->pts;
        if (!out.push(TimedFrame{std::move(frame), index})) {
            ready.clear();
            return Done{};
        }
    }
    return Done{};
}

Status composeStage(const VerticalClipJob& job, FrameQueue& in, FrameQueue& out)
{
    FrameComposer composer(job.compose, job.framesPerSecond);
    while (auto item = in.pop()) {
        if (auto composed = composer.push(*item->frame, item->index); !composed) {
            return composed;
        }
        if (auto forwarded = forwardComposed(composer, out); !forwarded) {
            return forwarded;
        }
    }
    if (auto finished = composer.finish(); !finished) {
        return finished;
    }
    if (auto forwarded = forwardComposed(composer, out); !forwarded) {
        return forwarded;
    }
    out.finish();
    return Done{};
}

// Writes video packets and, ahead of each, the sound packets that belong before it.
class InterleavedWriter {
public:
    InterleavedWriter(Mp4Muxer& muxer, const VerticalClipJob& job, AVRational videoTimeBase,
                      std::future<Result<std::vector<PacketPtr>>> sound, AVRational soundTimeBase)
        : muxer_(muxer), job_(job), videoTimeBase_(videoTimeBase), pendingSound_(std::move(sound)),
          soundTimeBase_(soundTimeBase)
    {
    }

    Status writeVideo(AVPacket& packet)
    {
        const double seconds = static_cast<double>(packet.dts) * av_q2d(videoTimeBase_);
        if (auto sound = writeSoundUntil(seconds); !sound) {
            return sound;
        }
        return muxer_.write(packet, job_.videoStream, videoTimeBase_);
    }

    Status writeRemainingSound() { return writeSoundUntil(std::numeric_limits<double>::infinity()); }

private:
    Status writeSoundUntil(double seconds)
    {
        if (job_.audioStream < 0) {
            return Done{};
        }
        if (pendingSound_.valid()) {
            // Unreadable sound leaves the clip silent rather than failing it.
            auto encoded = pendingSound_.get();
            if (encoded) {
                sound_ = std::move(encoded.value());
            }
        }
        while (next_ < sound_.size() &&
               static_cast<double>(sound_[next_]->dts) * av_q2d(soundTimeBase_) <= seconds) {
            if (auto written = muxer_.write(*sound_[next_], job_.audioStream, soundTimeBase_); !written) {
                return written;
            }
            sound_[next_].reset();
            ++next_;
        }
        return Done{};
    }

    Mp4Muxer& muxer_;
    const VerticalClipJob& job_;
    AVRational videoTimeBase_{};
    std::future<Result<std::vector<PacketPtr>>> pendingSound_;
    AVRational soundTimeBase_{};
    std::vector<PacketPtr> sound_;
    std::size_t next_ = 0;
};

Status encodeStage(const VerticalClipJob& job, FrameQueue& in, HevcEncoder& encoder, InterleavedWriter& writer,
                   const ExportProgress& progress)
{
    const HevcEncoder::PacketSink sink = [&](AVPacket& packet) { return writer.writeVideo(packet); };
    std::int64_t encoded = 0;
    while (auto item = in.pop()) {
        item->frame->pts = item->index;
        if (auto sent = encoder.encode(*item->frame, sink); !sent) {
            return sent;
        }
        ++encoded;
        if (progress && !progress(static_cast<double>(encoded) / static_cast<double>(std::max<std::int64_t>(job.frameCount, 1)))) {
            return ffmpegError(AVERROR_EXIT, "Export cancelled");
        }
    }
    return Done{};
}

// Runs `decode` on a thread of its own, composing on another and encoding on the calling one.
template <typename DecodeStage>
Status runPipeline(const VerticalClipJob& job, DecodeStage decode, HevcEncoder& encoder,
                   std::optional<AudioClipEncoder>& audio, Mp4Muxer& muxer, const ExportProgress& progress)
{
    std::future<Result<std::vector<PacketPtr>>> sound;
    AVRational soundTimeBase{1, 1};
    if (audio && job.audioStream >= 0) {
        soundTimeBase = audio->codec()->time_base;
        sound = std::async(std::launch::async, [&audio] { return audio->encodeAll(); });
    }
    InterleavedWriter writer(muxer, job, encoder.timeBase(), std::move(sound), soundTimeBase);

    FrameQueue decoded(kDecodedFramesInFlight);
    FrameQueue composed(kComposedFramesInFlight);
    FirstFailure failure({&decoded, &composed});
    const auto guarded = [&failure](auto stage) {
        return [&failure, stage] {
            if (Status status = stage(); !status) {
                failure.record(status.error());
            }
        };
    };
    std::jthread decoding(guarded([&] { return decode(decoded); }));
    std::jthread composing(guarded([&] { return composeStage(job, decoded, composed); }));
    guarded([&] { return encodeStage(job, composed, encoder, writer, progress); })();
    decoding.join();
    composing.join();
    if (auto error = failure.error()) {
        return *error;
    }

    const HevcEncoder::PacketSink sink = [&](AVPacket& packet) { return writer.writeVideo(packet); };
    if (auto finished = encoder.finish(sink); !finished) {
        return finished;
    }
    if (auto rest = writer.writeRemainingSound(); !rest) {
        return rest;
    }
    return muxer.finish();
}

} // namespace

Status runVerticalClipPipeline(const VerticalClipJob& job, MediaDecoder& video, HevcEncoder& encoder,
                               std::optional<AudioClipEncoder>& audio, Mp4Muxer& muxer,
                               const ExportProgress& progress)
{
    return runPipeline(
        job, [&](FrameQueue& decoded) { return decodeStage(job, video, decoded); }, encoder, audio, muxer, progress);
}

Status runVerticalClipPipeline(const VerticalClipJob& job, std::vector<CameraFileFrames>& cameraFiles,
                               HevcEncoder& encoder, std::optional<AudioClipEncoder>& audio, Mp4Muxer& muxer,
                               const ExportProgress& progress)
{
    return runPipeline(
        job, [&](FrameQueue& decoded) { return decodeCameraFilesStage(job, cameraFiles, decoded); }, encoder, audio,
        muxer, progress);
}

} // namespace orvane
