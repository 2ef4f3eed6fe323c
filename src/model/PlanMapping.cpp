#include "PlanMapping.h"

#include "EpisodeCameras.h"

#include <string>
#include <system_error>
#include <utility>

namespace orvane {
namespace {

// A relative path is taken against the working directory of this moment.
std::filesystem::path absoluteFromWorkingDirectory(const std::filesystem::path& path)
{
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute;
}

} // namespace

StudioProject mapPlanToProject(CLIAnalyzePlan&& plan, const std::filesystem::path& video,
                               const LocalBenchmarkMetrics& previous)
{
    StudioProject project;
    project.title = video.stem().string();
    project.sourceURL = video;
    // Only a clean track on the recording's clock is played and exported; one whose start is not
    // known (an earlier tool's) would be early by the sound's late start, so the recording's own
    // sound stands in.
    if (plan.audioCleanup.cleanWav && plan.audioCleanup.cleanWavStartSeconds == 0.0)
        project.cleanAudioURL = absoluteFromWorkingDirectory(*plan.audioCleanup.cleanWav);
    project.durationSeconds = plan.media.durationSeconds;
    project.resolutionLabel =
        std::to_string(plan.media.width) + "\u00D7" + std::to_string(plan.media.height);
    project.fps = plan.media.fps;
    // A recording with nothing worth a clip has no highlights; another episode's would cut
    // unrelated ranges of it.
    project.hooks = std::move(plan.clips);
    // A camera file that has not started or has stopped is never cut to.
    project.cameraSegments = coverStoppedCameras(std::move(plan.diarization.segments), plan.sources);
    if (plan.transcript && plan.transcript->words) project.words = std::move(*plan.transcript->words);
    project.faces = std::move(plan.faces);
    project.voiceSeparation = plan.diarization.separation;
    project.sources = std::move(plan.sources);
    project.refusedSources = std::move(plan.refusedSources);
    project.metrics = {
        .cloudBytesUploaded = plan.cloudBytesUploaded,
        .asrRTFx = plan.timings.asrRTFx,
        .projected2HrAsrSeconds = plan.timings.projected2HrAsrSeconds,
        .sortformerChunkMs = plan.timings.diarMedianChunkMs,
        .dfn3SnrGainDb = plan.audioCleanup.snrGainDb,
        .noiseFloorAfterDb = plan.audioCleanup.noiseFloorAfterDb,
        .videoToolboxFps = previous.videoToolboxFps,
        .siliconLabel = "M5 ANE",
    };
    return project;
}

StudioProject mapPlanToProject(const CLIAnalyzePlan& plan, const std::filesystem::path& video,
                               const LocalBenchmarkMetrics& previous)
{
    return mapPlanToProject(CLIAnalyzePlan(plan), video, previous);
}

} // namespace orvane
