#include "SpeechActivity.h"

#include "Levels.h"

#include <algorithm>

namespace orvane::tessaly {

namespace {
constexpr double kMinMarginDb = 8.0;
constexpr double kMarginShare = 0.3;      // of the distance between room and speech level
constexpr std::size_t kBridgeFrames = 15; // gaps up to 150 ms stay inside a run
constexpr std::size_t kMinRunFrames = 8;  // clicks shorter than 80 ms are not speech
// A recording whose loud moments hardly rise over its quiet ones (steady noise, a hum) holds no
// speech; its small wobbles are not words.
constexpr double kMinRangeDb = 6.0;
}

std::vector<bool> detectSpeech(const std::vector<float>& levelsDb)
{
    const LevelSummary summary = summarizeLevels(levelsDb);
    if (summary.snrDb() < kMinRangeDb) return std::vector<bool>(levelsDb.size(), false);
    const double margin = std::max(kMinMarginDb, kMarginShare * summary.snrDb());
    const double threshold = summary.noiseFloorDb + margin;
    std::vector<bool> speech(levelsDb.size());
    for (std::size_t i = 0; i < levelsDb.size(); ++i) speech[i] = levelsDb[i] > threshold;

    auto runs = speechRuns(speech);
    for (std::size_t r = 1; r < runs.size(); ++r)
        if (runs[r].begin - runs[r - 1].end <= kBridgeFrames)
            std::fill(speech.begin() + static_cast<std::ptrdiff_t>(runs[r - 1].end),
                      speech.begin() + static_cast<std::ptrdiff_t>(runs[r].begin), true);
    for (const auto& run : speechRuns(speech))
        if (run.length() < kMinRunFrames)
            std::fill(speech.begin() + static_cast<std::ptrdiff_t>(run.begin),
                      speech.begin() + static_cast<std::ptrdiff_t>(run.end), false);
    return speech;
}

std::vector<FrameSpan> speechRuns(const std::vector<bool>& speech)
{
    std::vector<FrameSpan> runs;
    for (std::size_t i = 0; i < speech.size();) {
        if (!speech[i]) {
            ++i;
            continue;
        }
        const std::size_t begin = i;
        while (i < speech.size() && speech[i]) ++i;
        runs.push_back({begin, i});
    }
    return runs;
}

} // namespace orvane::tessaly
