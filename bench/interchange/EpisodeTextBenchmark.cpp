// Captions (SRT and WebVTT), the transcript (text and JSON) and both punch-in timelines of a
// two-hour episode: 20 000 words, 1 500 speaker segments, 50 highlights.
// Target: all of them together in under 50 ms.
#include "CaptionCueBuilder.h"
#include "FcpxmlWriter.h"
#include "PunchInFraming.h"
#include "SubRipWriter.h"
#include "TranscriptWriter.h"
#include "WebVttWriter.h"
#include "XmemlWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// At 7200 s the episode splits into 1 500 segments of 4.8 s, 20 000 word slots of 0.36 s and 50
// highlight slots of 144 s.
constexpr double kEpisodeSeconds = 2.0 * 60.0 * 60.0;
constexpr int kWordCount = 20000;
constexpr int kSegmentCount = 1500;
constexpr int kHighlightCount = 50;

// The benchmark builds this once, as a function-local static, so building the words, segments and
// highlights is never part of a timed iteration.
struct TwoHourEpisode {
    std::string title = "Ep. 212: Two Hours on Studio Economics";
    std::filesystem::path source = "/Volumes/My Show/Ep 212 - 4K MultiCam.mp4";
    std::vector<orvane::CameraSwitchSegment> segments;
    std::vector<orvane::ViralHookClip> hooks;
    std::vector<orvane::TranscriptWord> words;

    TwoHourEpisode()
    {
        const double segmentSeconds = kEpisodeSeconds / kSegmentCount;
        for (int i = 0; i < kSegmentCount; ++i) {
            // The camera cycles 0 to 3, giving speakers SPEAKER_00 to SPEAKER_03, camera numbers 1
            // to 4 and labels CAM 1 to CAM 4. The segments follow one another with an empty
            // excerpt.
            const int camera = i % 4;
            const double start = i * segmentSeconds;
            segments.push_back({"SPEAKER_0" + std::to_string(camera), camera + 1, "CAM " + std::to_string(camera + 1),
                                start, start + segmentSeconds, segmentSeconds, ""});
        }
        for (int rank = 1; rank <= kHighlightCount; ++rank) {
            // Each highlight starts 7.3 s into its 144 s slot and lasts 42 s. For example, rank 2
            // runs from 151.3 s to 193.3 s.
            const double start = (rank - 1) * (kEpisodeSeconds / kHighlightCount) + 7.3;
            hooks.emplace_back(rank, "Highlight " + std::to_string(rank), start, start + 42.0, 90, "\xE2\x80\x9CHook\xE2\x80\x9D",
                               "Why.", 4, std::vector<std::int64_t>{1, 2});
        }
        // Words of everyday length, with a breath now and then.
        const char* vocabulary[] = {"we", "recorded", "the", "episode", "locally,", "and", "everything", "changed."};
        const double wordSeconds = kEpisodeSeconds / kWordCount;
        for (int i = 0; i < kWordCount; ++i) {
            const double start = i * wordSeconds;
            // A word with i % 17 == 16 fills only 0.2 of its slot (0.072 s), which leaves a 0.288
            // s pause after it. Every other word fills 0.9 (0.324 s). For example, word 16 runs
            // from 5.76 s to 5.832 s.
            const double end = start + wordSeconds * (i % 17 == 16 ? 0.2 : 0.9);
            words.push_back({vocabulary[i % 8], start, end});
        }
    }
};

void BM_EpisodeCaptionsTranscriptAndPunchInTimelines(benchmark::State& state)
{
    static const TwoHourEpisode e;
    orvane::TimelineOptions punchIn;
    // There is one framing per segment, in segment order, taken from that segment's camera number.
    // It is built before the loop, so only its use inside the timeline writers is timed.
    for (const auto& segment : e.segments) punchIn.framings.push_back(orvane::punchInFraming(segment.camera));
    for (auto _ : state) {
        // The words kept by spokenWords feed the cues, the plain transcript and the JSON. The one
        // cue list feeds both SubRip and WebVTT, so cue building is timed once for the two caption
        // formats.
        const orvane::SpokenWords spoken = orvane::spokenWords(e.words, e.segments);
        const std::vector<orvane::CaptionCue> cues = orvane::buildCaptionCues(spoken.words);
        std::string srt = orvane::buildSubRip(cues);
        std::string vtt = orvane::buildWebVtt(cues);
        std::string text = orvane::buildTranscriptText(spoken.words);
        std::string json = orvane::buildTranscriptJson(e.title, spoken.words);
        auto fcpxml = orvane::buildFCPXML(e.title, e.source, kEpisodeSeconds, 1920, 1080, 30, e.segments, e.hooks, punchIn);
        auto xmeml = orvane::buildPremiereXMEML(e.title, e.source, kEpisodeSeconds, 30, e.segments, e.hooks, punchIn);
        // Each result is handed to DoNotOptimize so the compiler cannot discard the work that
        // built it.
        benchmark::DoNotOptimize(srt);
        benchmark::DoNotOptimize(vtt);
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(json);
        benchmark::DoNotOptimize(fcpxml);
        benchmark::DoNotOptimize(xmeml);
    }
}
// The result is reported in milliseconds so it reads directly against the 50 ms target.
BENCHMARK(BM_EpisodeCaptionsTranscriptAndPunchInTimelines)->Unit(benchmark::kMillisecond);

} // namespace
