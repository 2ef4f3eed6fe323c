#include "Analysis.h"

#include "AudioDecoder.h"
#include "CameraFileShots.h"
#include "Diarizer.h"
#include "EpisodeSources.h"
#include "FacePass.h"
#include "FaceTracking.h"
#include "Highlights.h"
#include "Levels.h"
#include "LoudnessCorrection.h"
#include "Pitch.h"
#include "SpeechActivity.h"
#include "SpeechModel.h"
#include "Transcriber.h"
#include "VoiceCleanup.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <filesystem>
#include <optional>
#include <thread>

#include <pthread.h>
#include <time.h>

namespace orvane::tessaly {

namespace {

constexpr std::size_t kExcerptWords = 30;

double processCpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// A stage that reads the recording itself and needs nothing the other stages make (the clean
// track, the faces): it runs on a thread of its own beside them and fills the gaps the recogniser
// leaves. Left without wait() (a later stage failed), the thread is asked to stop and the work ends
// at its next check.
template <typename T>
class BesideStage {
public:
    BesideStage(std::string stage, std::function<Result<T>(std::stop_token)> work)
        : stage_(std::move(stage)), thread_([this, work = std::move(work)](std::stop_token stop) {
              const auto began = std::chrono::steady_clock::now();
              result_ = work(std::move(stop));
              wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
              cpuSeconds_ = threadCpuSeconds();
          })
    {
    }

    // CPU seconds the thread has used so far (all of them once it has ended).
    double cpuSecondsSoFar() const
    {
        clockid_t clock{};
        timespec now{};
        if (!ended() && pthread_getcpuclockid(thread_.native_handle(), &clock) == 0 &&
            clock_gettime(clock, &now) == 0)
            return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
        return cpuSeconds_.load();
    }

    Result<T> wait(StageTiming& timing)
    {
        if (thread_.joinable()) thread_.join();
        timing = {stage_, wallSeconds_, cpuSeconds_.load()};
        return std::move(*result_);
    }

private:
    bool ended() const { return cpuSeconds_.load() >= 0.0; }

    std::string stage_;
    std::optional<Result<T>> result_;
    double wallSeconds_ = 0.0;
    std::atomic<double> cpuSeconds_{-1.0};
    mutable std::jthread thread_;
};

// Times the stages run one after another on the main thread (and its helpers), leaving out what
// the threads beside them spend meanwhile.
class StageClock {
public:
    explicit StageClock(std::vector<StageTiming>& timings, std::function<double()> besideCpu = {})
        : timings_(timings), besideCpu_(std::move(besideCpu))
    {
    }
    void start()
    {
        started_ = std::chrono::steady_clock::now();
        cpuStarted_ = processCpuSeconds() - besideCpu();
    }
    double stop(const std::string& stage)
    {
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
        const double cpu = processCpuSeconds() - besideCpu() - cpuStarted_;
        timings_.push_back({stage, seconds, cpu});
        return seconds;
    }

private:
    double besideCpu() const { return besideCpu_ ? besideCpu_() : 0.0; }

    std::vector<StageTiming>& timings_;
    std::function<double()> besideCpu_;
    std::chrono::steady_clock::time_point started_{};
    double cpuStarted_ = 0.0;
};

void fillExcerpts(std::vector<Segment>& segments, const std::vector<Word>& words)
{
    std::size_t next = 0;
    for (auto& segment : segments) {
        std::size_t taken = 0;
        for (; next < words.size() && 0.5 * (words[next].start + words[next].end) < segment.end; ++next) {
            if (taken == kExcerptWords) {
                segment.excerpt += "\u2026";
                ++taken;
            }
            if (taken > kExcerptWords) continue;
            segment.excerpt += (segment.excerpt.empty() ? "" : " ") + words[next].text;
            ++taken;
        }
    }
}

// Recordings that are not the usual conversation get a plain word on what was found.
void describeFindings(const Diarization& diarization, std::vector<std::string>& notices)
{
    if (diarization.voiceless > 0 && diarization.tracks > 1)
        notices.push_back("found: " + std::to_string(diarization.voiceless) + " of " + std::to_string(diarization.tracks) +
                          " microphone tracks carry no voice (silent or a steady hum); they are left out");
    if (diarization.speakerCount == 0)
        notices.emplace_back("found: no speech; one wide shot and no highlights");
    else if (diarization.speakerCount == 1)
        notices.emplace_back("found: one speaker");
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

    progress.beginStage("decode", 0.0, 0.08);
    clock.start();
    auto decoded = decodeAudio(options.videoPath, progress);
    if (!decoded) return decoded.error();
    const DecodedAudio& audio = decoded.value();
    plan.media = audio.media;
    if (audio.claimedDurationSeconds > 0) {
        char text[256];
        std::snprintf(text, sizeof text, "warning: the recording is cut short: only %.1f s of the %.1f s its index claims can be decoded; analysing %.1f s",
                      audio.media.durationSeconds, audio.claimedDurationSeconds, audio.media.durationSeconds);
        outcome.notices.emplace_back(text);
    }
    const auto levelsDb = frameLevelsDb(audio.mix.data(), audio.mix.size(), kFrameSamples);
    const auto speech = detectSpeech(levelsDb);
    clock.stop("decode");

    // The clean track is made from the best sound; with further files that is known after the sync.
    std::optional<BesideStage<CleanupResult>> cleaning;
    const auto startCleaning = [&](std::string path, std::optional<EpisodePlacement> placement) {
        progress.beginStage("cleanup", 0.08, 0.2);
        cleaning.emplace("cleanup", [&options, path = std::move(path), placement](std::stop_token stop) {
            Progress unseen(nullptr);
            return cleanVoice(path, options.cleanWavPath, unseen, std::move(stop), placement);
        });
    };
    const bool furtherFiles = !options.anglePaths.empty() || !options.soundPaths.empty();
    if (!furtherFiles) startCleaning(options.videoPath, std::nullopt);
    progress.beginStage("faces", 0.2, 0.2);
    BesideStage<FaceObservations> faces("faces", [&options](std::stop_token stop) {
        return observeFaces(options.videoPath, std::move(stop));
    });
    StageClock besideCleanup(outcome.timings, [&] { return (cleaning ? cleaning->cpuSecondsSoFar() : 0.0) + faces.cpuSecondsSoFar(); });

    // Further files of the episode: placed on the video's clock, and perhaps a better sound to
    // tell the voices apart by.
    std::optional<DecodedAudio> diarizationSound;
    std::vector<std::vector<float>> cameraLevelsDb;
    std::vector<float> clearerSound;
    bool wordsFromClearerSound = false;
    if (furtherFiles) {
        progress.beginStage("sync", 0.2, 0.2);
        besideCleanup.start();
        auto linedUp = lineUpSources(options, audio, outcome.notices);
        plan.sources = std::move(linedUp.sources);
        plan.refusedSources = std::move(linedUp.refused);
        diarizationSound = std::move(linedUp.diarizationSound);
        cameraLevelsDb = std::move(linedUp.cameraLevelsDb);
        wordsFromClearerSound = linedUp.clearestRoomSound.has_value();
        if (const auto clearest = linedUp.clearestRoomSound) {
            const EpisodeSource& source = plan.sources[*clearest];
            startCleaning(source.path, EpisodePlacement{source.clock, audio.media.durationSeconds});
            outcome.notices.push_back("found: the clearest sound is " + source.path + "; the clean track and the words come from it");
        } else {
            startCleaning(options.videoPath, std::nullopt);
        }
        besideCleanup.stop("sync");
    }

    progress.beginStage("diarize", 0.2, 0.3);
    besideCleanup.start();
    const auto pitch = trackPitch(audio.mix, speech);
    plan.diarization = diarize(diarizationSound ? *diarizationSound : audio, speech, pitch, progress);
    // The clearer file's samples go on to the recogniser rather than being copied for it.
    if (wordsFromClearerSound) clearerSound = std::move(diarizationSound->mix);
    diarizationSound.reset();
    // Several camera files: each voice on the camera that hears it best, the first file the wide shot.
    const bool shotsOnCameras = !cameraLevelsDb.empty();
    if (shotsOnCameras) plan.diarization = shotsOnCameraFiles(std::move(plan.diarization), cameraLevelsDb, speech);
    cameraLevelsDb.clear();
    besideCleanup.stop("diarize");

    progress.beginStage("transcribe", 0.3, 0.93);
    besideCleanup.start();
    // The words are heard in the clearest sound; its pauses fall where the video's do, on one clock.
    auto words = transcribe(clearerSound.empty() ? audio.mix : clearerSound, transcriptionChunks(speech, levelsDb),
                            model.value(), options.threads, progress);
    if (!words) return words.error();
    plan.transcript.words = std::move(words.value());
    const double asrSeconds = besideCleanup.stop("transcribe");
    plan.transcript.asrRtfx = asrSeconds > 0 ? audio.media.durationSeconds / asrSeconds : 0.0;

    // The faces pass ran beside the recogniser; the picture may now tell apart voices the sound
    // merged, before anything is made of the speakers.
    StageTiming facesTiming;
    auto observed = faces.wait(facesTiming);
    const std::vector<FaceTrack> faceTracks =
        observed && observed->hasPicture ? linkFaceTracks(observed->frames, observed->aspect) : std::vector<FaceTrack>{};
    if (observed && !shotsOnCameras)
        if (auto split = splitVoicesByFaces(observed.value(), faceTracks, plan.diarization, speech, levelsDb,
                                            plan.transcript.words))
            plan.diarization = std::move(*split);
    describeFindings(plan.diarization, outcome.notices);
    fillExcerpts(plan.diarization.segments, plan.transcript.words);

    progress.beginStage("highlights", 0.93, 0.98);
    besideCleanup.start();
    plan.clips = findHighlights({plan.transcript.words, plan.diarization.segments, levelsDb, speech, pitch,
                                 audio.media.durationSeconds},
                                options.topClips);
    besideCleanup.stop("highlights");

    StageTiming cleanupTiming;
    auto cleanup = cleaning->wait(cleanupTiming);
    if (!cleanup) return cleanup.error();
    outcome.timings.insert(outcome.timings.begin() + 1, cleanupTiming);
    outcome.timings.insert(outcome.timings.begin() + 2, facesTiming);
    plan.cleanup = cleanup.value();
    plan.cleanup.cleanWavPath = options.cleanWavPlannedPath;
    if (plan.cleanup.gainDb == 0.0 && plan.cleanup.sourceLufs <= kSilenceBelowLufs) {
        char text[200];
        std::snprintf(text, sizeof text, "warning: the sound is at %.1f LUFS, too quiet to hold a voice: the clean track is left at that level rather than raised into noise",
                      plan.cleanup.sourceLufs);
        outcome.notices.emplace_back(text);
    }
    // The faces only aim the crops: a picture that cannot be read leaves the framing by seat.
    if (!observed) {
        outcome.notices.push_back("framing by seat: " + observed.error().message);
        plan.faces = FaceFindings{plan.diarization.wideCamera, {}, {}};
    } else if (observed->hasPicture) {
        plan.faces = framingByFace(observed.value(), faceTracks, plan.diarization, speech, outcome.notices);
    }
    return outcome;
}

} // namespace orvane::tessaly
