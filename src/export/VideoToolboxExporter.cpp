/*
 * Turns a recording and a time range into a finished vertical HEVC clip. exportVerticalHEVC opens
 * the video decoder, checks the range, derives the output frame rate and frame count, and maps any
 * tightened pieces onto the output's frame grid. It then opens camera files when the episode has
 * them and plans layout, following and captions for each picture. Only after that does it open the
 * output, the encoder and an optional sound stream, write the header and hand everything to
 * runVerticalClipPipeline. The file is committed only after the pipeline succeeds, and the receipt
 * reports the clip's length and kept pieces.
 */
#include "VideoToolboxExporter.h"

#include "AudioClipEncoder.h"
#include "CameraFileClip.h"
#include "CaptionOverlay.h"
#include "ClipCaptions.h"
#include "ExportLayerPlan.h"
#include "ExportError.h"
#include "HevcEncoder.h"
#include "MediaDecoder.h"
#include "EpisodeCameras.h"
#include "ExportOutput.h"
#include "FollowLayerPlan.h"
#include "VerticalClipPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace orvane::VideoToolboxExporter {
namespace {

// Used when the stream states no nominal rate, that is when nominalFrameRate returns zero or less.
constexpr double kUnknownFrameRate = 30.0;
// Floor for the output rate: a 23.976 fps source rounds to 24, and a 15 fps source is still
// written at 24.
constexpr int kMinimumOutputFrameRate = 24;
// Longer than any recording; a range beyond it is a damaged project, not a clip.
constexpr double kLongestClipSeconds = 24.0 * 3600.0;

// The clean track when its file exists, else the recording's own sound. Both share the recording's
// time zero (the analysis pads the clean track to it).
std::filesystem::path soundSource(const std::filesystem::path& source, const std::optional<std::filesystem::path>& cleanAudio)
{
    // The error_code overload makes a missing or unreadable clean track yield false instead of
    // throwing, so the recording's own sound is used.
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
    // Example at 30 fps from clipStart 10: pieces [10,12) and [11.9,15) give first 0 and end 60,
    // then llround(1.9*30)=57 raised to 60 with end 150. The result is {10.0, 60} and {12.0, 90},
    // with no overlap.
    std::vector<ClipPiece> framed;
    std::int64_t previousEnd = 0;
    for (const SourceRange& piece : pieces) {
        // Starting no earlier than the previous piece's end stops overlapping pieces from showing
        // a frame twice.
        const std::int64_t first =
            std::max<std::int64_t>(std::llround((piece.start - clipStart) * framesPerSecond), previousEnd);
        const std::int64_t end = std::llround((piece.end - clipStart) * framesPerSecond);
        // A piece swallowed by the one before it, or rounding to zero frames, is skipped and
        // leaves previousEnd unchanged.
        if (end > first) {
            // The start is stored at the first whole frame rather than at piece.start, so the
            // sound, cut from these same times, lines up with the picture.
            framed.push_back({clipStart + static_cast<double>(first) / framesPerSecond, end - first});
            previousEnd = end;
        }
    }
    return framed;
}

// Turns framed pieces back into seconds: {12.0, 90} at 30 fps becomes [12.0, 15.0). These ranges
// go to the captions, the sound encoder and the receipt.
std::vector<SourceRange> sourceRanges(const std::vector<ClipPiece>& pieces, int framesPerSecond)
{
    std::vector<SourceRange> ranges;
    for (const ClipPiece& piece : pieces) {
        ranges.push_back(
            {piece.startSeconds, piece.startSeconds + static_cast<double>(piece.frameCount) / framesPerSecond});
    }
    return ranges;
}

// The stored size together with the stream's display transform, as planExportLayers takes them.
PictureGeometry pictureGeometry(const AVStream& stream)
{
    return {stream.codecpar->width, stream.codecpar->height, displayTransform(stream)};
}

std::string secondsText(double seconds)
{
    char text[64] = {};
    // Three significant digits: 12.345 prints as "12.3 s" and 3725.5 as "3.73e+03 s".
    std::snprintf(text, sizeof text, "%.3g s", seconds);
    return text;
}

} // namespace

Status checkClipRange(double startSeconds, double endSeconds, double recordingSeconds)
{
    // Runs first because NaN compares false with everything and would slip past every later check.
    if (!std::isfinite(startSeconds) || !std::isfinite(endSeconds)) {
        return exportError(7, "The clip's times are not numbers; nothing was exported");
    }
    // Skipped when the length is unknown (0 or less). A negative start is compared as 0, so start
    // -5 in a 60 s recording passes.
    if (recordingSeconds > 0.0 && std::max(startSeconds, 0.0) >= recordingSeconds) {
        return exportError(7, "The clip starts at " + secondsText(startSeconds) + ", after the end of the recording at " +
                                  secondsText(recordingSeconds) + "; nothing was exported");
    }
    // Uses the unclamped start, just as the exported duration does.
    if (endSeconds - startSeconds > kLongestClipSeconds) {
        return exportError(7, "The clip from " + secondsText(startSeconds) + " to " + secondsText(endSeconds) +
                                  " is longer than a day; nothing was exported");
    }
    // Fails even when the start is also negative; for example, start -3 and end -1 is rejected
    // here.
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
    // Start time for the receipt's measure of how long the export took.
    const auto began = std::chrono::steady_clock::now();
    auto video = MediaDecoder::open(source, AVMEDIA_TYPE_VIDEO);
    if (!video) {
        // Only a missing video stream becomes error 1; any other open failure is passed on
        // unchanged.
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
    const double nominalRate = nominalFrameRate(*video->stream());
    const double sourceRate = nominalRate > 0.0 ? nominalRate : kUnknownFrameRate;
    // Examples: 29.97 rounds to 30, 59.94 to 60, and an unstated rate gives 30.
    const int outputRate = std::max(kMinimumOutputFrameRate, static_cast<int>(std::lround(sourceRate)));
    const double start = std::max(startSeconds, 0.0);
    // The length comes from the unclamped start and is never under one second.
    const double duration = std::max(endSeconds - startSeconds, 1.0);

    VerticalClipJob job;
    job.startSeconds = start;
    job.framesPerSecond = outputRate;
    // At least one frame. Start 10 and end 10.5 is stretched to 1 s, giving 30 frames at 30 fps.
    job.frameCount = std::max<std::int64_t>(std::llround(duration * outputRate), 1);
    double clipSeconds = duration;
    std::vector<SourceRange> keptPieces;
    if (!finishing.pieces.empty()) {
        job.pieces = piecesOnFrames(finishing.pieces, start, outputRate);
        // If every piece rounds away, the clip falls back to one untightened run of the frame
        // count from `start`.
        if (job.pieces.empty()) {
            job.pieces.push_back({start, job.frameCount});
        }
        // Recomputed as the sum of the pieces, so job.frameCount always matches them. clipSeconds
        // follows from whole frames, for example 150 frames at 30 fps is 5 s.
        job.frameCount = 0;
        for (const ClipPiece& piece : job.pieces) {
            job.frameCount += piece.frameCount;
        }
        clipSeconds = static_cast<double>(job.frameCount) / outputRate;
        keptPieces = sourceRanges(job.pieces, outputRate);
    }
    // Speaker following applies only to the single 9:16 framing, and only when the finishing asks
    // for it.
    const bool following = mode == CropFramingMode::single916 && finishing.followSegments;
    std::vector<CameraFileFrames> cameraFiles;
    std::vector<PictureGeometry> pictures;
    if (camerasAreFiles(finishing.sources)) {
        // The opened decoder is handed over together with `source`, which is the first camera
        // file.
        auto clip = openCameraFileClip(job, finishing, following, std::move(video.value()), source);
        if (!clip) {
            return clip.error();
        }
        cameraFiles = std::move(clip->files);
        job.compose.pictureOfFrame = std::move(clip->pictureOfFrame);
        // Geometries are pushed in cameraFiles order, so the layout list built below lines up with
        // the files.
        for (const CameraFileFrames& file : cameraFiles) {
            pictures.push_back(pictureGeometry(*file.decoder().stream()));
        }
    } else {
        pictures.push_back(pictureGeometry(*video->stream()));
    }
    // A fixed aim, like following, is honoured only in the single 9:16 framing.
    const std::optional<FaceAim> fixedAim = mode == CropFramingMode::single916 ? finishing.fixedAim : std::nullopt;
    for (const PictureGeometry& picture : pictures) {
        // One layer filter description is built per picture, from that picture's own size and
        // display transform.
        job.compose.layoutDescriptions.push_back(layerFilterDescription(
            planExportLayers(mode, picture.width, picture.height, picture.display, cropCenterX, fixedAim),
            picture.width, picture.height));
    }
    if (following) {
        planFollowing(job, finishing, pictures);
    }
    std::optional<CaptionOverlay> captions;
    // When the clip is tightened, the captions are retimed to the kept pieces; otherwise they are
    // used as given.
    const std::vector<CaptionPhraseTiming> shownCaptions =
        keptPieces.empty() ? finishing.captions : tightenedCaptionPhrases(finishing.captions, start, finishing.pieces, keptPieces);
    if (!shownCaptions.empty()) {
        auto written = CaptionOverlay::write(shownCaptions, finishing.captionLook, finishing.captionsFaceFramed);
        if (!written) {
            return written.error();
        }
        // `captions` is declared at function scope, so the overlay object lives until the export
        // returns.
        captions.emplace(std::move(written.value()));
        job.compose.overlayDescription = captions->filterDescription();
    }

    // The output is opened only after all planning has succeeded, so a failure in planning opens
    // nothing at the destination.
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
    // The encoder is opened at the same outputRate the frame counts were computed with.
    job.videoStream = videoStream.value();

    // Missing or unreadable sound never fails the export; the clip is then silent.
    std::optional<AudioClipEncoder> audio;
    // With pieces, the sound runs from `start` to the end of the last kept piece. For [10,12) and
    // [12,15), that is 5 s, and keptPieces tells the encoder what to keep within it.
    const double soundSpan = keptPieces.empty() ? duration : keptPieces.back().end - start;
    if (auto opened = AudioClipEncoder::open(soundSource(source, cleanAudio), start, soundSpan, true,
                                             finishing.normaliseLoudness, keptPieces)) {
        // If the audio stream cannot be added, `audio` stays empty and audioStream stays -1, so
        // the clip is silent rather than failed.
        if (auto audioStream = muxer.addStream(*opened->codec(), 0)) {
            job.audioStream = audioStream.value();
            audio.emplace(std::move(opened.value()));
        }
    }
    // Both streams are added before the header is written, and packets are written only after it.
    if (auto header = muxer.writeHeader(); !header) {
        return header.error();
    }
    // The multi-file pipeline runs whenever camera files were opened; otherwise the single decoder
    // is used.
    const Status ran = cameraFiles.empty()
                           ? runVerticalClipPipeline(job, video.value(), encoder.value(), audio, muxer, progress)
                           : runVerticalClipPipeline(job, cameraFiles, encoder.value(), audio, muxer, progress);
    if (!ran) {
        return ran.error();
    }
    // Commit runs only after the pipeline succeeds; every earlier return skips it.
    if (auto committed = output->file.commit(); !committed) {
        return committed.error();
    }

    // The source-rate frame count over the clip, for example 29.97 fps over 10 s gives 299.7, not
    // the output's 300 frames.
    ExportReceipt receipt = makeReceipt(output->file.destination(), clipSeconds, sourceRate * clipSeconds, began);
    receipt.keptPieces = std::move(keptPieces);
    return receipt;
}

} // namespace orvane::VideoToolboxExporter
