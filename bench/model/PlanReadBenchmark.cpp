// Reading and mapping the analysis document of a two-hour, four-camera episode: about 20 000 words,
// 1 500 speaker segments and 50 clips. The import does this once per analysis; the goal is well
// under 50 ms.
#include "PlanMapping.h"
#include "PlanReader.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using nlohmann::json;

// Segments last 4.8 s and words 0.36 s.
constexpr double kEpisodeSeconds = 7200.0;
constexpr int kWordCount = 20000;
constexpr int kSegmentCount = 1500;
constexpr int kClipCount = 50;

// Builds the analysis document with nlohmann::json and returns it as text. It is called once
// before the timed loop, so only reading and mapping are measured.
std::string twoHourPlan()
{
    json segments = json::array();
    const double segmentSeconds = kEpisodeSeconds / kSegmentCount;
    for (int i = 0; i < kSegmentCount; ++i) {
        // Cameras run 1 to 4, and each speaker id is the camera number minus one, so SPEAKER_00
        // always sits on camera 1.
        const int camera = i % 4 + 1;
        segments.push_back({{"speaker", "SPEAKER_0" + std::to_string(camera - 1)},
                            {"camera", camera},
                            {"camera_label", "CAM " + std::to_string(camera) + " \u00B7 Guest"},
                            {"start", i * segmentSeconds},
                            {"end", (i + 1) * segmentSeconds},
                            {"duration", segmentSeconds},
                            {"excerpt", "We cut a two-hour episode in forty-two seconds right on the machine."}});
    }
    json words = json::array();
    const double wordSeconds = kEpisodeSeconds / kWordCount;
    // Every seventh word (i % 7 == 0) is "episode," and the rest are "podcast". Each word ends
    // exactly where the next starts, so there are no gaps.
    for (int i = 0; i < kWordCount; ++i)
        words.push_back({{"text", i % 7 == 0 ? "episode," : "podcast"},
                         {"start", i * wordSeconds},
                         {"end", (i + 1) * wordSeconds}});
    json clips = json::array();
    // Clips start every 140 s and last 45.5 s, with scores from 99 down to 50. The last clip, i =
    // 49, runs from 6860 s to 6905.5 s, inside the 7200 s episode.
    for (int i = 0; i < kClipCount; ++i)
        clips.push_back({{"rank", i + 1},
                         {"title", "Highlight number " + std::to_string(i + 1)},
                         {"start", i * 140.0},
                         {"end", i * 140.0 + 45.5},
                         {"score", 99 - i},
                         {"hook", "\u201CNobody talks about the hidden cost of uploading\u2026\u201D"},
                         {"reason", "Concrete before/after timing proof."},
                         {"cameraCuts", 5},
                         {"speakers", {1, 2, 3, 4}}});
    // camera_switches is 1499, one fewer than the segment count, matching one switch between each
    // pair of neighbouring segments.
    const json plan = {
        {"cloud_bytes_uploaded", 0},
        {"media", {{"path", "/shows/episode.mov"}, {"duration_s", kEpisodeSeconds}, {"width", 3840},
                   {"height", 2160}, {"fps", 29.97}}},
        {"timings", {{"asr_rtfx", 172.14}, {"diar_median_chunk_ms", 27.6}, {"projected_2hr_asr_s", 41.8}}},
        {"audio_cleanup", {{"clean_wav", "/tmp/out/clean.wav"}, {"snr_gain_db", 12.0},
                           {"noise_floor_after_db", -69.4}}},
        {"diarization", {{"speaker_count", 4}, {"camera_switches", kSegmentCount - 1}, {"segments", segments}}},
        {"clips", clips},
        {"transcript", {{"words", words}}},
    };
    // Pretty-printing with a two-space indent adds whitespace the reader must skip, and it raises
    // the byte count reported below.
    return plan.dump(2);
}

void readAndMapTwoHourPlan(benchmark::State& state)
{
    const std::string bytes = twoHourPlan();
    // The previous metrics are read once from the living sample and passed unchanged to every
    // mapping.
    const orvane::LocalBenchmarkMetrics previous = orvane::StudioProject::livingSample().metrics;
    for (auto _ : state) {
        auto plan = orvane::readAnalysisPlan(bytes);
        // If the document fails to read, the run stops with the reader's own message instead of
        // timing failed reads.
        if (!plan.ok()) {
            state.SkipWithError(plan.error().message.c_str());
            break;
        }
        // The plan is moved out of the read result into the mapping, so it is not copied within
        // the timed loop.
        orvane::StudioProject project = orvane::mapPlanToProject(std::move(plan).value(), "episode.mov", previous);
        benchmark::DoNotOptimize(project);
    }
    // Bytes processed are the iteration count times the document size, which gives the reported
    // throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["document_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(readAndMapTwoHourPlan)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
