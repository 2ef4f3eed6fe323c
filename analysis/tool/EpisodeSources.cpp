/*
 * Decodes the episode's extra camera and sound files, places them on the video's clock with
 * syncEpisode, and decides what sound diarization should hear. A file that fails to decode or
 * cannot be placed goes to `refused` with its reason and becomes a notice. Every other file joins
 * `sources` after the video. `placed` is kept index-parallel to `sources`, so each source can
 * reach its decoded audio. Level tracks and samples are then resampled onto the video's frame
 * grid. Sound-file microphone tracks, or a room sound that covers the episode and is clearly
 * clearer, become diarizationSound.
 */
#include "EpisodeSources.h"

#include "AlignedSound.h"
#include "AudioDecoder.h"
#include "EpisodeSync.h"
#include "Levels.h"

#include <algorithm>
#include <filesystem>
#include <span>

namespace orvane::tessaly {

namespace {

// Another file's sound serves diarization only when this much clearer than the video's own, and
// only when it hears (nearly) the whole episode.
constexpr double kClearerByDb = 6.0;
// For example, a 3600 s episode needs a file that hears at least 3420 s of it.
constexpr double kMinCoverage = 0.95;

// The decoded files live in `files` until the function returns, and `placed` keeps pointers into
// it. `files` must therefore not grow after the decoding loop.
struct GivenFile {
    std::string path;
    SourceKind kind;
    DecodedAudio audio;
};

// The plan names every file by its absolute path, as it names the clean track.
std::string absolutePath(const std::string& path)
{
    // If the path cannot be made absolute, it is kept as given.
    std::error_code error;
    const auto absolute = std::filesystem::absolute(path, error);
    return error ? path : absolute.lexically_normal().string();
}

// The overall signal-to-noise ratio of the mixed-down sound, summarized from its per-frame levels.
double snrDb(const DecodedAudio& audio) { return summarizeLevels(frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples)).snrDb(); }

// The fraction of the episode the source hears on the episode clock, from its start (clamped at 0)
// to its end (clamped at the episode's length). For example, a source with offset 12 s that ends
// at 3612 s in a 3600 s episode gives (3600 - 12) / 3600 ≈ 0.997. An episode of zero length gives
// 0, so no file ever counts as covering it.
double coverage(const EpisodeSource& source, double episodeSeconds)
{
    const double end = source.clock.episodeTime(source.durationSeconds);
    return episodeSeconds > 0 ? (std::min(end, episodeSeconds) - std::max(source.clock.offsetSeconds, 0.0)) / episodeSeconds : 0.0;
}

} // namespace

LinedUpSources lineUpSources(const AnalysisOptions& options, const DecodedAudio& video, std::vector<std::string>& notices)
{
    LinedUpSources result;
    std::vector<GivenFile> files;
    // The Progress has no sink, so decoding these files reports nothing. A file that fails to
    // decode never reaches syncEpisode.
    auto take = [&](const std::string& path, SourceKind kind) {
        Progress unseen(nullptr);
        auto audio = decodeAudio(path, unseen);
        if (!audio) {
            result.refused.push_back({absolutePath(path), kind, audio.error().message});
            return;
        }
        files.push_back({absolutePath(path), kind, std::move(audio.value())});
    };
    for (const auto& path : options.anglePaths) take(path, SourceKind::camera);
    for (const auto& path : options.soundPaths) take(path, SourceKind::sound);

    // The video's sound is index 0, so synced[i + 1] belongs to files[i].
    std::vector<std::span<const float>> sounds{std::span<const float>(video.mix)};
    for (const auto& file : files) sounds.emplace_back(file.audio.mix);
    const auto synced = syncEpisode(sounds);

    // The video is the reference, with a default clock and confidence 1.0. Without a picture
    // (width 0), it is listed as a sound source.
    result.sources.push_back({absolutePath(video.media.path), video.media.width > 0 ? SourceKind::camera : SourceKind::sound, {}, 1.0,
                              video.media.durationSeconds});
    // placed[0] stands for the video and is null. Only placed files are appended, so placed[i] is
    // always the decoded file of sources[i].
    std::vector<const GivenFile*> placed{nullptr};
    for (std::size_t i = 0; i < files.size(); ++i) {
        const FileSync& sync = synced[i + 1];
        if (!sync.placed) {
            result.refused.push_back({files[i].path, files[i].kind, sync.refusal});
            continue;
        }
        result.sources.push_back({files[i].path, files[i].kind, sync.clock, sync.confidence, files[i].audio.media.durationSeconds});
        placed.push_back(&files[i]);
    }
    for (const auto& refused : result.refused)
        notices.push_back("refused " + refused.path + ": " + refused.reason + "; the episode goes on without it");

    // The episode's length in whole level frames, given to every resampling so that each level
    // track matches the video's.
    const std::size_t frames = video.mix.size() / kFrameSamples;
    std::vector<std::vector<float>> cameraLevels;
    for (std::size_t i = 0; i < result.sources.size(); ++i) {
        if (result.sources[i].kind != SourceKind::camera) continue;
        // Source 0's levels are already on the video's clock. Every other camera's levels are
        // moved onto it.
        const auto& mix = i == 0 ? video.mix : placed[i]->audio.mix;
        auto levels = frameLevelsDb(mix.data(), mix.size(), kFrameSamples);
        cameraLevels.push_back(i == 0 ? std::move(levels) : levelsOnEpisodeClock(levels, result.sources[i].clock, frames));
    }
    // A single camera gives nothing to compare, so cameraLevelsDb stays empty.
    if (cameraLevels.size() >= 2) result.cameraLevelsDb = std::move(cameraLevels);

    // The microphone tracks of the sound files, and the clearest room sound.
    std::vector<std::vector<float>> tracks;
    std::size_t clearest = 0;
    // A file must beat the video's own SNR by 6 dB. If the video measures 10 dB, a file needs more
    // than 16 dB. Among several such files, the highest SNR wins.
    double clearestSnr = snrDb(video) + kClearerByDb;
    for (std::size_t i = 1; i < result.sources.size(); ++i) {
        const EpisodeSource& source = result.sources[i];
        const DecodedAudio& audio = placed[i]->audio;
        // Every sound file's tracks are collected, even from files that miss part of the episode;
        // the coverage rule applies only to choosing the room sound.
        if (source.kind == SourceKind::sound)
            for (const auto& levels : audio.trackLevelsDb) tracks.push_back(levelsOnEpisodeClock(levels, source.clock, frames));
        if (coverage(source, video.media.durationSeconds) < kMinCoverage) continue;
        if (const double snr = snrDb(audio); snr > clearestSnr) {
            clearest = i;
            clearestSnr = snr;
        }
    }
    // With neither tracks nor a clearer file, diarization hears the video itself and
    // diarizationSound stays empty.
    if (tracks.empty() && clearest == 0) return result;
    DecodedAudio sound;
    // The diarization sound keeps the video's media details and sample count, so every time in it
    // stays on the video's clock.
    sound.media = video.media;
    sound.mix = clearest == 0 ? video.mix
                              : samplesOnEpisodeClock(placed[clearest]->audio.mix, result.sources[clearest].clock, video.mix.size());
    // Without sound files, the microphone tracks come from the clearest file, if it has any.
    if (tracks.empty())
        for (const auto& levels : placed[clearest]->audio.trackLevelsDb)
            tracks.push_back(levelsOnEpisodeClock(levels, result.sources[clearest].clock, frames));
    sound.trackLevelsDb = std::move(tracks);
    result.diarizationSound = std::move(sound);
    // Sound files that are one microphone each hear one person best: the words and the clean track
    // then stay with the room's sound rather than follow one of them.
    const auto soundFiles = std::count_if(result.sources.begin(), result.sources.end(),
                                          [](const EpisodeSource& source) { return source.kind == SourceKind::sound; });
    // Only when there is at most one sound file does the clearer file also carry the words and the
    // clean track.
    if (clearest != 0 && soundFiles < 2) result.clearestRoomSound = clearest;
    return result;
}

} // namespace orvane::tessaly
