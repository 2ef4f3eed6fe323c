#include "VideoToolboxExporter.h"

#include "AudioClipEncoder.h"
#include "CaptionOverlay.h"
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

// The moving 9:16 cut and the wide layout, frame by frame, from the speakers' segments.
void planFollowing(VerticalClipJob& job, const ClipFinishing& finishing, int storedWidth, int storedHeight,
                   const AffineTransform& display)
{
    std::vector<FrameFraming> framing = planFollowFraming(*finishing.followSegments, job.startSeconds, job.frameCount,
                                                          job.framesPerSecond, finishing.faces);
    if (framing.empty()) {
        return;
    }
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
    const AffineTransform display = displayTransform(*video->stream());
    const std::optional<FaceAim> fixedAim = mode == CropFramingMode::single916 ? finishing.fixedAim : std::nullopt;
    job.compose.layoutDescription = layerFilterDescription(
        planExportLayers(mode, stored.width, stored.height, display, cropCenterX, fixedAim), stored.width, stored.height);
    if (mode == CropFramingMode::single916 && finishing.followSegments) {
        planFollowing(job, finishing, stored.width, stored.height, display);
    }
    std::optional<CaptionOverlay> captions;
    if (!finishing.captions.empty()) {
        auto written = CaptionOverlay::write(finishing.captions, finishing.captionLook, finishing.captionsFaceFramed);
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
    if (auto opened = AudioClipEncoder::open(soundSource(source, cleanAudio), start, duration, true,
                                             finishing.normaliseLoudness)) {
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

    return makeReceipt(output->file.destination(), duration, sourceRate * duration, began);
}

} // namespace orvane::VideoToolboxExporter
