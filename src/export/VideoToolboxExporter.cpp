#include "VideoToolboxExporter.h"

#include "AudioClipEncoder.h"
#include "CaptionOverlay.h"
#include "ClipCaptions.h"
#include "ExportLayerPlan.h"
#include "ExportError.h"
#include "HevcEncoder.h"
#include "MediaDecoder.h"
#include "ExportOutput.h"
#include "FollowCropPlan.h"
#include "VerticalClipPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace orvane::VideoToolboxExporter {
namespace {

constexpr double kUnknownFrameRate = 30.0;
constexpr int kMinimumOutputFrameRate = 24;
// Longer than any recording; a range beyond it is a damaged project, not a clip.
constexpr double kLongestClipSeconds = 24.0 * 3600.0;

// The clean track when its file exists, else the recording's own sound. Both share the recording's
// time zero (the analysis pads the clean track to it).
std::filesystem::path soundSource(const std::filesystem::path& source, const std::optional<std::filesystem::path>& cleanAudio)
{
    std::error_code error;
    if (cleanAudio && std::filesystem::is_regular_file(*cleanAudio, error)) {
        return *cleanAudio;
    }
    return source;
}

// A tightened clip's pieces on the output's frame grid, counted from the clip's start, so the
// picture cuts on whole frames and the sound, cut at the same times, stays in step. Pieces that
// round to no frame are dropped.
std::vector<ClipPiece> piecesOnFrames(const std::vector<SourceRange>& pieces, double clipStart, int framesPerSecond)
{
    std::vector<ClipPiece> framed;
    std::int64_t previousEnd = 0;
    for (const SourceRange& piece : pieces) {
        const std::int64_t first =
            std::max<std::int64_t>(std::llround((piece.start - clipStart) * framesPerSecond), previousEnd);
        const std::int64_t end = std::llround((piece.end - clipStart) * framesPerSecond);
        if (end > first) {
            framed.push_back({clipStart + static_cast<double>(first) / framesPerSecond, end - first});
            previousEnd = end;
        }
    }
    return framed;
}

std::vector<SourceRange> sourceRanges(const std::vector<ClipPiece>& pieces, int framesPerSecond)
{
    std::vector<SourceRange> ranges;
    for (const ClipPiece& piece : pieces) {
        ranges.push_back(
            {piece.startSeconds, piece.startSeconds + static_cast<double>(piece.frameCount) / framesPerSecond});
    }
    return ranges;
}

// The follow plan of the recording's frames from the clip's start, for the frames a tightened clip
// keeps: the spring runs through the removed stretches as it would have, so each kept frame is
// framed as in the whole clip.
std::vector<FrameFraming> keptFraming(std::vector<FrameFraming> framing, const VerticalClipJob& job)
{
    if (job.pieces.empty()) {
        return framing;
    }
    std::vector<FrameFraming> kept;
    kept.reserve(static_cast<std::size_t>(job.frameCount));
    for (const ClipPiece& piece : job.pieces) {
        const std::int64_t first = std::llround((piece.startSeconds - job.startSeconds) * job.framesPerSecond);
        for (std::int64_t i = 0; i < piece.frameCount; ++i) {
            const auto index = static_cast<std::size_t>(
                std::clamp<std::int64_t>(first + i, 0, static_cast<std::int64_t>(framing.size()) - 1));
            kept.push_back(framing[index]);
        }
    }
    return kept;
}

// The moving 9:16 cut and the wide layout, frame by frame, from the speakers' segments.
void planFollowing(VerticalClipJob& job, const ClipFinishing& finishing, int storedWidth, int storedHeight,
                   const AffineTransform& display)
{
    std::int64_t sourceFrames = job.frameCount;
    if (!job.pieces.empty()) {
        const ClipPiece& last = job.pieces.back();
        sourceFrames = std::llround((last.startSeconds - job.startSeconds) * job.framesPerSecond) + last.frameCount;
    }
    std::vector<FrameFraming> framing = planFollowFraming(*finishing.followSegments, job.startSeconds, sourceFrames,
                                                          job.framesPerSecond, finishing.faces);
    if (framing.empty()) {
        return;
    }
    framing = keptFraming(std::move(framing), job);
    const auto cutAt = [&](const FrameFraming& frame) {
        std::optional<FaceAim> aim = frame.aim;
        if (aim) {
            // The window is centred where the spring is, on its way to the face.
            aim->centerX = frame.centerX;
        }
        const auto layers =
            planExportLayers(CropFramingMode::single916, storedWidth, storedHeight, display, frame.centerX, aim);
        return layers.empty() ? LayerPlan{} : layers.front();
    };
    const LayerPlan first = cutAt(framing.front());
    if (first.sourceRect.width <= 0) {
        return;
    }
    job.compose.wideDescription = layerFilterDescription(
        planExportLayers(CropFramingMode::wide, storedWidth, storedHeight, display, 0.5), storedWidth, storedHeight);
    job.compose.followLayers.reserve(framing.size());
    for (const FrameFraming& frame : framing) {
        LayerPlan cut = cutAt(frame);
        if (!frame.aim || cut.sourceRect.width <= 0) {
            // A cut by seat keeps the size the first one was built with; only its corner moves.
            PixelRect& crop = cut.sourceRect;
            crop.width = first.sourceRect.width;
            crop.height = first.sourceRect.height;
            crop.x = std::clamp(crop.x, 0, std::max(storedWidth - first.sourceRect.width, 0));
            crop.y = std::clamp(crop.y, 0, std::max(storedHeight - first.sourceRect.height, 0));
            cut.turn = first.turn;
            cut.frameRect = first.frameRect;
        }
        job.compose.followLayers.push_back(cut);
    }
    job.compose.framing = std::move(framing);
}

std::string secondsText(double seconds)
{
    char text[64] = {};
    std::snprintf(text, sizeof text, "%.3g s", seconds);
    return text;
}

} // namespace

Status checkClipRange(double startSeconds, double endSeconds, double recordingSeconds)
{
    if (!std::isfinite(startSeconds) || !std::isfinite(endSeconds)) {
        return exportError(7, "The clip's times are not numbers; nothing was exported");
    }
    if (recordingSeconds > 0.0 && std::max(startSeconds, 0.0) >= recordingSeconds) {
        return exportError(7, "The clip starts at " + secondsText(startSeconds) + ", after the end of the recording at " +
                                  secondsText(recordingSeconds) + "; nothing was exported");
    }
    if (endSeconds - startSeconds > kLongestClipSeconds) {
        return exportError(7, "The clip from " + secondsText(startSeconds) + " to " + secondsText(endSeconds) +
                                  " is longer than a day; nothing was exported");
    }
    if (endSeconds < 0.0) {
        return exportError(7, "The clip ends at " + secondsText(endSeconds) +
                                  ", before the recording starts; nothing was exported");
    }
    return Done{};
}

Result<ExportReceipt> exportVerticalHEVC(const std::filesystem::path& source,
                                         const std::optional<std::filesystem::path>& cleanAudio,
                                         double startSeconds, double endSeconds, double cropCenterX,
                                         CropFramingMode mode, const std::filesystem::path& destination,
                                         const ExportProgress& progress, const HevcEncoderSettings& settings,
                                         const ClipFinishing& finishing)
{
    const auto began = std::chrono::steady_clock::now();
    auto video = MediaDecoder::open(source, AVMEDIA_TYPE_VIDEO);
    if (!video) {
        if (video.error().code == AVERROR_STREAM_NOT_FOUND) {
            return exportError(1, "No video track found");
        }
        return video.error();
    }
    // Checked before anything is written: a clip from a time the recording never reaches (a hostile
    // or damaged project may hold one) would come out as a file without a single frame.
    if (Status range = checkClipRange(startSeconds, endSeconds, video->announcedSeconds()); !range) {
        return range.error();
    }
    const AVCodecParameters& stored = *video->stream()->codecpar;
    const double nominalRate = nominalFrameRate(*video->stream());
    const double sourceRate = nominalRate > 0.0 ? nominalRate : kUnknownFrameRate;
    const int outputRate = std::max(kMinimumOutputFrameRate, static_cast<int>(std::lround(sourceRate)));
    const double start = std::max(startSeconds, 0.0);
    // The length comes from the unclamped start and is never under one second.
    const double duration = std::max(endSeconds - startSeconds, 1.0);

    VerticalClipJob job;
    job.startSeconds = start;
    job.framesPerSecond = outputRate;
    job.frameCount = std::max<std::int64_t>(std::llround(duration * outputRate), 1);
    double clipSeconds = duration;
    std::vector<SourceRange> keptPieces;
    if (!finishing.pieces.empty()) {
        job.pieces = piecesOnFrames(finishing.pieces, start, outputRate);
        if (job.pieces.empty()) {
            job.pieces.push_back({start, job.frameCount});
        }
        job.frameCount = 0;
        for (const ClipPiece& piece : job.pieces) {
            job.frameCount += piece.frameCount;
        }
        clipSeconds = static_cast<double>(job.frameCount) / outputRate;
        keptPieces = sourceRanges(job.pieces, outputRate);
    }
    const AffineTransform display = displayTransform(*video->stream());
    const std::optional<FaceAim> fixedAim = mode == CropFramingMode::single916 ? finishing.fixedAim : std::nullopt;
    job.compose.layoutDescription = layerFilterDescription(
        planExportLayers(mode, stored.width, stored.height, display, cropCenterX, fixedAim), stored.width, stored.height);
    if (mode == CropFramingMode::single916 && finishing.followSegments) {
        planFollowing(job, finishing, stored.width, stored.height, display);
    }
    std::optional<CaptionOverlay> captions;
    const std::vector<CaptionPhraseTiming> shownCaptions =
        keptPieces.empty() ? finishing.captions : tightenedCaptionPhrases(finishing.captions, start, finishing.pieces, keptPieces);
    if (!shownCaptions.empty()) {
        auto written = CaptionOverlay::write(shownCaptions, finishing.captionLook, finishing.captionsFaceFramed);
        if (!written) {
            return written.error();
        }
        captions.emplace(std::move(written.value()));
        job.compose.overlayDescription = captions->filterDescription();
    }

    auto output = ExportOutput::open(destination);
    if (!output) {
        return output.error();
    }
    Mp4Muxer& muxer = output->muxer;
    auto encoder =
        HevcEncoder::open(settings, verticalRenderSize.width, verticalRenderSize.height, outputRate, true);
    if (!encoder) {
        return exportError(3, "VideoToolbox HEVC export session unavailable");
    }
    auto videoStream = muxer.addStream(*encoder->codec(), Mp4Muxer::kHevcTag);
    if (!videoStream) {
        return exportError(2, "Cannot create video composition track");
    }
    job.videoStream = videoStream.value();

    // Missing or unreadable sound never fails the export; the clip is then silent.
    std::optional<AudioClipEncoder> audio;
    const double soundSpan = keptPieces.empty() ? duration : keptPieces.back().end - start;
    if (auto opened = AudioClipEncoder::open(soundSource(source, cleanAudio), start, soundSpan, true,
                                             finishing.normaliseLoudness, keptPieces)) {
        if (auto audioStream = muxer.addStream(*opened->codec(), 0)) {
            job.audioStream = audioStream.value();
            audio.emplace(std::move(opened.value()));
        }
    }
    if (auto header = muxer.writeHeader(); !header) {
        return header.error();
    }
    if (auto ran = runVerticalClipPipeline(job, video.value(), encoder.value(), audio, muxer, progress);
        !ran) {
        return ran.error();
    }
    if (auto committed = output->file.commit(); !committed) {
        return committed.error();
    }

    ExportReceipt receipt = makeReceipt(output->file.destination(), clipSeconds, sourceRate * clipSeconds, began);
    receipt.keptPieces = std::move(keptPieces);
    return receipt;
}

} // namespace orvane::VideoToolboxExporter
