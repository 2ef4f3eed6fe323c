/*
 * Runs the whole analysis of one video as a fixed sequence of stages: speech model lookup, audio
 * decode with frame levels and speech detection, voice cleanup, diarization, transcription and
 * highlight search. Each stage claims a slice of the overall progress range and is timed by a
 * StageClock that appends wall and CPU seconds to outcome.timings. The first failing stage returns
 * its error at once, and the partial outcome is dropped. Later stages reuse the decoded mix, the
 * frame levels and the speech mask, so decoding must come first. Excerpts are filled only once
 * both the diarization segments and the transcript words exist.
 */
#include "Analysis.h"

#include "AudioDecoder.h"
#include "Diarizer.h"
#include "Highlights.h"
#include "Levels.h"
#include "Pitch.h"
#include "SpeechActivity.h"
#include "SpeechModel.h"
#include "Transcriber.h"
#include "VoiceCleanup.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace orvane::tessaly {

namespace {

// Most words copied into one segment's excerpt; from the 31st word on, a single ellipsis stands
// for the rest.
constexpr std::size_t kExcerptWords = 30;

// Times one stage at a time: start() records both clocks and stop() appends a row and returns the
// wall seconds. It keeps a reference to the timings vector, so that vector must outlive the clock.
class StageClock {
public:
    explicit StageClock(std::vector<StageTiming>& timings) : timings_(timings) {}
    void start()
    {
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = std::clock();
    }
    double stop(const std::string& stage)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        // std::clock counts CPU time for the whole process, so a stage that runs several threads
        // can report more CPU seconds than wall seconds.
        const double cpu = static_cast<double>(std::clock() - cpuStarted_) / CLOCKS_PER_SEC;
        timings_.push_back({stage, seconds, cpu});
        return seconds;
    }

private:
    std::vector<StageTiming>& timings_;
    std::chrono::steady_clock::time_point started_{};
    std::clock_t cpuStarted_ = 0;
};

// Walks segments and words together in one pass, so both must be sorted by time. `next` is never
// reset, so each word goes to at most one segment: the first one whose end lies past the word's
// midpoint. For example, a word from 1.0 to 1.4 s has midpoint 1.2 and joins a segment ending at
// 1.3 s. No check is made against segment start, so a word in a gap between segments joins the
// following one.
void fillExcerpts(std::vector<Segment>& segments, const std::vector<Word>& words)
{
    std::size_t next = 0;
    for (auto& segment : segments) {
        std::size_t taken = 0;
        for (; next < words.size() && 0.5 * (words[next].start + words[next].end) < segment.end; ++next) {
            // When the 31st word arrives, it adds the ellipsis instead of its text. `taken` then
            // exceeds the cap, so later words are skipped but still consumed, which keeps `next`
            // moving past this segment.
            if (taken == kExcerptWords) {
                segment.excerpt += "\u2026";
                ++taken;
            }
            if (taken > kExcerptWords) continue;
            // The separator goes only between words, so an excerpt never starts with a space.
            segment.excerpt += (segment.excerpt.empty() ? "" : " ") + words[next].text;
            ++taken;
        }
    }
}

} // namespace

Result<AnalysisOutcome> analyzeVideo(const AnalysisOptions& options, Progress& progress)
{
    AnalysisOutcome outcome;
    StageClock clock(outcome.timings);
    Plan& plan = outcome.plan;

    // The model is checked first so a missing package fails in a second, not after the decode.
    auto model = findSpeechModel(options.executablePath);
    if (!model) return model.error();

    // Stage ranges are fractions of the whole run's progress. Transcription gets 0.3 to 0.93, the
    // widest slice.
    progress.beginStage("decode", 0.0, 0.08);
    clock.start();
    auto decoded = decodeAudio(options.videoPath, progress);
    if (!decoded) return decoded.error();
    const DecodedAudio& audio = decoded.value();
    plan.media = audio.media;
    // A positive claimed duration makes the notice report it next to the decodable length. That
    // decodable length, in media.durationSeconds, is what every later stage uses.
    if (audio.claimedDurationSeconds > 0) {
        char text[256];
        std::snprintf(text, sizeof text, "warning: the recording is cut short: only %.1f s of the %.1f s its index claims can be decoded; analysing %.1f s",
                      audio.media.durationSeconds, audio.claimedDurationSeconds, audio.media.durationSeconds);
        outcome.notices.emplace_back(text);
    }
    // Levels are computed on the mix in blocks of kFrameSamples. Together with the speech mask
    // derived from them, they feed pitch tracking, transcription chunking and highlights.
    const auto levelsDb = frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples);
    const auto speech = detectSpeech(levelsDb);
    clock.stop("decode");

    progress.beginStage("cleanup", 0.08, 0.2);
    clock.start();
    // Cleanup reopens the video file itself rather than using the decoded mix. It writes to
    // cleanWavPath, while the plan records cleanWavPlannedPath instead.
    auto cleanup = cleanVoice(options.videoPath, options.cleanWavPath, progress);
    if (!cleanup) return cleanup.error();
    plan.cleanup = cleanup.value();
    plan.cleanup.cleanWavPath = options.cleanWavPlannedPath;
    clock.stop("cleanup");

    progress.beginStage("diarize", 0.2, 0.3);
    clock.start();
    const auto pitch = trackPitch(audio.mix, speech);
    plan.diarization = diarize(audio, speech, pitch, progress);
    clock.stop("diarize");

    progress.beginStage("transcribe", 0.3, 0.93);
    clock.start();
    auto words = transcribe(audio.mix, transcriptionChunks(speech, levelsDb), model.value(), options.threads, progress);
    if (!words) return words.error();
    plan.transcript.words = std::move(words.value());
    const double asrSeconds = clock.stop("transcribe");
    // Real-time factor is the media seconds per transcription wall second. For example, 3600 s of
    // audio transcribed in 120 s gives 30. It is 0 if the stage took no measurable time.
    plan.transcript.asrRtfx = asrSeconds > 0 ? audio.media.durationSeconds / asrSeconds : 0.0;
    // This must follow the move into the plan, because it reads the words from plan.transcript.
    fillExcerpts(plan.diarization.segments, plan.transcript.words);

    progress.beginStage("highlights", 0.93, 0.98);
    clock.start();
    plan.clips = findHighlights({plan.transcript.words, plan.diarization.segments, levelsDb, speech, pitch,
                                 audio.media.durationSeconds},
                                options.topClips);
    clock.stop("highlights");
    return outcome;
}

} // namespace orvane::tessaly
