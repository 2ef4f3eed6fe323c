/*
 * Decides who speaks in each 10 ms frame and turns the result into shots. When at least two tracks
 * carry a voice and they are not copies of one mix, a MicrophoneLabeler labels the frames chunk by
 * chunk by the loudest track. Otherwise MFCCs of the mix are computed chunk by chunk, joined with
 * the pitch track into voice features, and clustered. Either path fills one FrameLabels vector for
 * buildShots, and every chunk is timed for the median figure. Only the clustering path reports a
 * VoiceSeparation, which carries the speech-over-room SNR and the clustering margins.
 */
#include "Diarizer.h"

#include "Levels.h"
#include "MicrophoneDiarizer.h"
#include "MixedDiarizer.h"
#include "ShotBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace orvane::tessaly {

namespace {

// Both loops step by this and cut the last chunk at `frames`, so 2500 frames give chunks ending at
// 1000, 2000 and 2500.
constexpr std::size_t kChunkFrames = 1000; // 10 s
// Also the upper end of the clamp in speechOverNoiseDb.
constexpr double kQuietRoomDb = 60.0;      // what a recording with no room sound to measure counts as

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// An even count averages the two middle values, so {4, 8, 10, 20} gives 9; with no chunks the
// figure is 0.
double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

// Speech over the room's sound in dB: the mean power of the speech frames, the room's taken out,
// over the mean power of the others.
double speechOverNoiseDb(const std::vector<float>& levelsDb, const std::vector<bool>& speech)
{
    double speechPower = 0.0;
    double roomPower = 0.0;
    double speechFrames = 0.0;
    double roomFrames = 0.0;
    // Stops at the shorter of the two vectors.
    for (std::size_t f = 0; f < levelsDb.size() && f < speech.size(); ++f) {
        const double power = std::pow(10.0, levelsDb[f] / 10.0);
        (speech[f] ? speechPower : roomPower) += power;
        (speech[f] ? speechFrames : roomFrames) += 1.0;
    }
    // Without both speech and room frames, or with a room of zero power, there is nothing to
    // compare, so the recording counts as a quiet room.
    if (speechFrames == 0.0 || roomFrames == 0.0 || roomPower <= 0.0) return kQuietRoomDb;
    // Subtracting 1 takes the room's share out of the speech power: a speech mean 10 times the
    // room mean gives a ratio of 9, about 9.5 dB.
    const double ratio = (speechPower / speechFrames) / (roomPower / roomFrames) - 1.0;
    // The floor keeps the log finite when speech is no louder than the room; 1e-6 would give -60
    // dB, which the clamp raises to -30.
    return std::clamp(10.0 * std::log10(std::max(ratio, 1e-6)), -30.0, kQuietRoomDb);
}

} // namespace

Diarization diarize(const DecodedAudio& audio, const std::vector<bool>& speech, const std::vector<float>& pitch,
                    Progress& progress)
{
    const std::size_t frames = speech.size();
    const auto tracks = usableTracks(audio.trackLevelsDb);
    // A single usable track, or tracks whose levels move together, goes to clustering instead.
    const bool perMicrophone = tracks.size() >= 2 && !tracksAreCopies(audio.trackLevelsDb, tracks, speech);

    std::vector<double> chunkMs;
    FrameLabels labels(frames, kNoSpeech);
    std::optional<VoiceSeparation> separation;
    if (perMicrophone) {
        MicrophoneLabeler labeler(audio.trackLevelsDb, tracks);
        for (std::size_t begin = 0; begin < frames; begin += kChunkFrames) {
            const auto started = std::chrono::steady_clock::now();
            labeler.label(begin, std::min(frames, begin + kChunkFrames), speech, labels);
            chunkMs.push_back(elapsedMs(started));
            // Here progress runs from 0 to just under 1; the mix path below stops short of 0.8.
            progress.update(static_cast<double>(begin) / static_cast<double>(frames));
        }
    } else {
        MfccExtractor extractor;
        std::vector<CepstralVector> cepstra;
        cepstra.reserve(frames);
        for (std::size_t begin = 0; begin < frames; begin += kChunkFrames) {
            const auto started = std::chrono::steady_clock::now();
            auto chunk = extractor.compute(audio.mix, begin, std::min(frames, begin + kChunkFrames));
            cepstra.insert(cepstra.end(), chunk.begin(), chunk.end());
            chunkMs.push_back(elapsedMs(started));
            progress.update(0.8 * static_cast<double>(begin) / static_cast<double>(frames));
        }
        auto voices = labelVoicesByClustering(voiceFeatures(cepstra, pitch), speech);
        labels = std::move(voices.labels);
        // The SNR is taken from the mix's own frame levels, split by the same speech mask.
        const double snrDb = speechOverNoiseDb(frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples), speech);
        separation = VoiceSeparation{.joinMargin = voices.joinMargin, .splitMargin = voices.splitMargin, .snrDb = snrDb};
    }

    Diarization result = buildShots(labels, audio.media.durationSeconds);
    result.medianChunkMs = median(chunkMs);
    result.perMicrophone = perMicrophone;
    result.tracks = audio.trackLevelsDb.size();
    // Counts the tracks usableTracks dropped.
    result.voiceless = audio.trackLevelsDb.size() - tracks.size();
    if (separation) {
        // The speaker count is only known once buildShots has run, so it is filled in afterwards.
        separation->speakers = result.speakerCount;
        result.separation = separation;
    }
    return result;
}

} // namespace orvane::tessaly
