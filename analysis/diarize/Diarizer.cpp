#include "Diarizer.h"

#include "Levels.h"
#include "MicrophoneDiarizer.h"
#include "MixedDiarizer.h"
#include "ShotBuilder.h"

#include <algorithm>
#include <chrono>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kChunkFrames = 1000; // 10 s

double elapsedMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : 0.5 * (values[mid - 1] + values[mid]);
}

} // namespace

Diarization diarize(const DecodedAudio& audio, const std::vector<bool>& speech, const std::vector<float>& pitch,
                    Progress& progress)
{
    const std::size_t frames = speech.size();
    const auto tracks = usableTracks(audio.trackLevelsDb);
    const bool perMicrophone = tracks.size() >= 2 && !tracksAreCopies(audio.trackLevelsDb, tracks, speech);

    std::vector<double> chunkMs;
    FrameLabels labels(frames, kNoSpeech);
    if (perMicrophone) {
        MicrophoneLabeler labeler(audio.trackLevelsDb, tracks);
        for (std::size_t begin = 0; begin < frames; begin += kChunkFrames) {
            const auto started = std::chrono::steady_clock::now();
            labeler.label(begin, std::min(frames, begin + kChunkFrames), speech, labels);
            chunkMs.push_back(elapsedMs(started));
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
        labels = labelVoicesByClustering(voiceFeatures(cepstra, pitch), speech);
    }

    Diarization result = buildShots(labels, audio.media.durationSeconds);
    result.medianChunkMs = median(chunkMs);
    result.perMicrophone = perMicrophone;
    result.tracks = audio.trackLevelsDb.size();
    result.voiceless = audio.trackLevelsDb.size() - tracks.size();
    return result;
}

} // namespace orvane::tessaly
