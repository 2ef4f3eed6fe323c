/*
 * Picks a close-up camera for each voice when an episode is filmed as several camera files, using
 * each file's per-frame audio level, with file 0 as the wide shot. For every voice it measures how
 * much louder than its own average each camera hears that voice's speech frames, subtracts the
 * wide camera's lead, and pairs voices with close-up cameras greedily by largest lead. Segments
 * then get camera numbers, with 1 for the wide shot and unpaired voices, neighbouring turns are
 * joined and switches recounted. Fewer than two cameras leave the diarization unchanged.
 */
#include "CameraFileShots.h"

#include "EpisodeCameras.h"
#include "Levels.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

namespace orvane::tessaly {

namespace {

// A camera must hear a voice for at least this long before its loudness says anything.
constexpr std::size_t kFewestFrames = 100;

struct LevelSum {
    double sum = 0.0;
    std::size_t frames = 0;
    void add(float db)
    {
        sum += db;
        ++frames;
    }
    bool enough() const { return frames >= kFewestFrames; }
    // An empty sum means 0; callers check enough() before using it.
    double mean() const { return frames > 0 ? sum / static_cast<double>(frames) : 0.0; }
};

// Frames within 1 dB of kSilenceDb count as the camera hearing nothing, so they do not drag its
// averages down.
bool hears(float db) { return db > kSilenceDb + 1.0f; }

} // namespace

Diarization shotsOnCameraFiles(Diarization diarization, const std::vector<std::vector<float>>& cameraLevelsDb,
                               const std::vector<bool>& speech)
{
    const std::size_t cameras = cameraLevelsDb.size();
    if (cameras < 2) return diarization;

    // Each camera's level over all speech it hears, and over each voice's turns.
    std::vector<LevelSum> overall(cameras);
    std::map<std::string, std::vector<LevelSum>> byVoice;
    for (const Segment& segment : diarization.segments) {
        if (isNobodysTurn(segment)) continue;
        // The first turn of a voice creates one empty sum per camera.
        auto& sums = byVoice.try_emplace(segment.speaker, cameras).first->second;
        // Frame edges truncate: a turn from 1.234 s to 2.0 s covers frames 123 to 199, with the
        // end capped at the speech mask's length.
        const auto first = static_cast<std::size_t>(std::max(0.0, segment.start) / kFrameSeconds);
        const auto last = std::min(speech.size(), static_cast<std::size_t>(std::max(0.0, segment.end) / kFrameSeconds));
        for (std::size_t f = first; f < last; ++f) {
            if (!speech[f]) continue;
            for (std::size_t c = 0; c < cameras; ++c) {
                // A camera whose levels end earlier is skipped for the later frames.
                if (f >= cameraLevelsDb[c].size() || !hears(cameraLevelsDb[c][f])) continue;
                sums[c].add(cameraLevelsDb[c][f]);
                overall[c].add(cameraLevelsDb[c][f]);
            }
        }
    }

    // How much louder than its average each camera hears each voice, beyond what the wide shot
    // does; the clearest pairs are taken first, one close-up per voice and one voice per close-up.
    std::vector<std::tuple<double, std::string, std::size_t>> pairs;
    for (const auto& [speaker, sums] : byVoice) {
        // The wide camera's lead counts as 0 when it heard too little of this voice or of speech
        // overall.
        const double wide = sums[0].enough() && overall[0].enough() ? sums[0].mean() - overall[0].mean() : 0.0;
        for (std::size_t c = 1; c < cameras; ++c) {
            if (!sums[c].enough() || !overall[c].enough()) continue;
            // Example: camera 2 averages -30 dB over all speech, hears voice A at -24 dB, and the
            // wide camera hears A 1 dB above its own average, so A's lead on camera 2 is 5 dB.
            const double lead = sums[c].mean() - overall[c].mean() - wide;
            if (lead >= kCloseUpMarginDb) pairs.emplace_back(lead, speaker, c);
        }
    }
    std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::map<std::string, std::int64_t> cameraOf;
    std::vector<bool> taken(cameras, false);
    // Camera index 0 never appears here, so the wide shot is never taken; each close-up and each
    // voice is used at most once, and weaker pairs that collide are skipped.
    for (const auto& [lead, speaker, c] : pairs) {
        if (taken[c] || cameraOf.contains(speaker)) continue;
        taken[c] = true;
        // Camera numbers are file index plus one, so file 1 becomes camera 2.
        cameraOf[speaker] = static_cast<std::int64_t>(c + 1);
    }

    for (Segment& segment : diarization.segments) {
        const auto found = isNobodysTurn(segment) ? cameraOf.end() : cameraOf.find(segment.speaker);
        // Turns of nobody and voices without a close-up fall back to the wide camera 1.
        segment.camera = found == cameraOf.end() ? 1 : found->second;
        segment.cameraLabel = cameraShotLabel(segment.camera, segment);
    }
    std::vector<Segment> shots = joinNeighbouringTurns(std::move(diarization.segments));
    // Switches are counted afresh on the joined shots, where only a change of camera counts.
    diarization.cameraSwitches = 0;
    for (std::size_t i = 1; i < shots.size(); ++i)
        if (shots[i].camera != shots[i - 1].camera) ++diarization.cameraSwitches;
    diarization.segments = std::move(shots);
    diarization.wideCamera = 1;
    return diarization;
}

} // namespace orvane::tessaly
