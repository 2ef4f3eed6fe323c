// Writing both editing timelines for a two-hour episode (1 500 speaker segments, 50 highlights).
// Target: both documents together in under 20 ms.
#include "FcpxmlWriter.h"
#include "XmemlWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double kEpisodeSeconds = 2.0 * 60.0 * 60.0;
constexpr int kSegmentCount = 1500;
constexpr int kHighlightCount = 50;
// Both writers get 30 frames per second, and the FCPXML writer also gets a 1920 x 1080 format.
constexpr std::int64_t kFps = 30;

struct TwoHourEpisode {
    // The title, the hook titles (with "<Q&A>") and the non-ASCII labels contain characters that
    // XML treats specially, so the writers' escaping is part of the measured work.
    std::string title = "Ep. 212: Two Hours on Studio Economics & \"Local\" Workflows";
    std::filesystem::path source = "/Volumes/My Show/Ep 212 - 4K MultiCam.mp4";
    std::vector<orvane::CameraSwitchSegment> segments;
    std::vector<orvane::ViralHookClip> hooks;

    TwoHourEpisode()
    {
        const char* labels[] = {"CAM 1 \xC2\xB7 Host", "CAM 2 \xC2\xB7 Guest A", "CAM 3 \xC2\xB7 Guest B",
                                "CAM 4 \xC2\xB7 WIDE"};
        const double step = kEpisodeSeconds / kSegmentCount;
        for (int i = 0; i < kSegmentCount; ++i) {
            const int camera = i % 4;
            const double start = i * step;
            // Speakers and cameras cycle through four as in the caption benchmark, and every
            // segment carries the same excerpt sentence.
            segments.push_back({"SPEAKER_0" + std::to_string(camera), camera + 1, labels[camera],
                                start, start + step, step, "A sentence said in this span."});
        }
        const double spacing = kEpisodeSeconds / kHighlightCount;
        for (int rank = 1; rank <= kHighlightCount; ++rank) {
            const double start = (rank - 1) * spacing + 7.3;
            // The score 96 - rank % 12 stays between 85 and 96. For example, rank 1 scores 95,
            // rank 11 scores 85 and rank 12 scores 96.
            hooks.emplace_back(rank, "Highlight " + std::to_string(rank) + " <Q&A>", start,
                               start + 42.0, 96 - rank % 12,
                               "\xE2\x80\x9CWhat we learned about clippers\xE2\x80\xA6\xE2\x80\x9D",
                               "Why it works.", 4, std::vector<std::int64_t>{1, 2});
        }
    }
};

// The function-local static is built on the first call from whichever benchmark runs first. All
// three benchmarks then share it, and its construction stays outside their timed loops.
const TwoHourEpisode& episode()
{
    static const TwoHourEpisode value;
    return value;
}

void BM_WriteFcpxml(benchmark::State& state)
{
    const TwoHourEpisode& e = episode();
    for (auto _ : state) {
        // No timeline options are passed here, unlike the combined episode benchmark, which passes
        // per-segment punch-in framings.
        auto document = orvane::buildFCPXML(e.title, e.source, kEpisodeSeconds, 1920, 1080, kFps,
                                            e.segments, e.hooks);
        benchmark::DoNotOptimize(document);
    }
}

void BM_WriteXmeml(benchmark::State& state)
{
    const TwoHourEpisode& e = episode();
    for (auto _ : state) {
        auto document = orvane::buildPremiereXMEML(e.title, e.source, kEpisodeSeconds, kFps,
                                                   e.segments, e.hooks);
        benchmark::DoNotOptimize(document);
    }
}

void BM_WriteBothTimelines(benchmark::State& state)
{
    const TwoHourEpisode& e = episode();
    // The count is overwritten on every iteration, so the counter reports the combined size of the
    // two documents from the last iteration.
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto fcpxml = orvane::buildFCPXML(e.title, e.source, kEpisodeSeconds, 1920, 1080, kFps,
                                          e.segments, e.hooks);
        auto xmeml = orvane::buildPremiereXMEML(e.title, e.source, kEpisodeSeconds, kFps,
                                                e.segments, e.hooks);
        bytes = fcpxml.value().size() + xmeml.value().size();
        benchmark::DoNotOptimize(fcpxml);
        benchmark::DoNotOptimize(xmeml);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}

} // namespace

// Each registration reports in milliseconds so the combined run reads against the 20 ms target.
BENCHMARK(BM_WriteFcpxml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteXmeml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBothTimelines)->Unit(benchmark::kMillisecond);

// This supplies main for the benchmark binary.
BENCHMARK_MAIN();
