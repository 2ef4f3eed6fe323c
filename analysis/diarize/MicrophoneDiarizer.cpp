#include "MicrophoneDiarizer.h"

#include "Levels.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {

constexpr double kSilentTrackDb = -70.0;   // a track whose speech level stays below this is unused
constexpr double kMinVoiceRangeDb = 10.0;  // a voice rises this far over its room; a hum stays flat
constexpr double kCopySpreadDb = 2.0;      // tracks closer than this are one mix
constexpr double kActiveMarginDb = 10.0;   // above the track's own room level
constexpr double kSwitchMarginDb = 3.0;    // hysteresis before the speaker changes
constexpr double kCrosstalkSpreadDb = 4.0; // two tracks this close are talking together
constexpr std::ptrdiff_t kSmoothingRadius = 12;

// Each track's levels against its own speech level, smoothed over a quarter second, and the
// level on that scale above which the track carries a voice.
std::pair<std::vector<float>, double> relativeLevels(const std::vector<float>& levelsDb)
{
    const LevelSummary summary = summarizeLevels(levelsDb);
    const std::size_t n = levelsDb.size();
    std::vector<double> prefix(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) prefix[i + 1] = prefix[i] + std::pow(10.0, levelsDb[i] / 10.0);
    std::vector<float> relative(n);
    for (std::size_t i = 0; i < n; ++i) {
        const auto from = static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, static_cast<std::ptrdiff_t>(i) - kSmoothingRadius));
        const std::size_t to = std::min(n, i + static_cast<std::size_t>(kSmoothingRadius) + 1);
        relative[i] = static_cast<float>(powerToDb((prefix[to] - prefix[from]) / static_cast<double>(to - from)) - summary.speechDb);
    }
    const double threshold = summary.noiseFloorDb + std::max(kActiveMarginDb, 0.3 * summary.snrDb()) - summary.speechDb;
    return {std::move(relative), threshold};
}

} // namespace

std::vector<std::size_t> usableTracks(const std::vector<std::vector<float>>& trackLevelsDb)
{
    std::vector<std::size_t> tracks;
    for (std::size_t t = 0; t < trackLevelsDb.size(); ++t) {
        // The loudest moments, so a guest who says little still counts.
        const double peak = percentile(trackLevelsDb[t], 0.99);
        const LevelSummary summary = summarizeLevels(trackLevelsDb[t]);
        if (summary.speechDb > kSilentTrackDb && peak - summary.noiseFloorDb >= kMinVoiceRangeDb) tracks.push_back(t);
    }
    return tracks;
}

bool tracksAreCopies(const std::vector<std::vector<float>>& trackLevelsDb, const std::vector<std::size_t>& tracks,
                     const std::vector<bool>& speech)
{
    if (tracks.size() < 2) return true;
    std::vector<std::vector<float>> relative;
    for (auto t : tracks) relative.push_back(relativeLevels(trackLevelsDb[t]).first);
    std::vector<float> spreads;
    for (std::size_t f = 0; f < speech.size(); ++f) {
        if (!speech[f]) continue;
        float low = 1e9f;
        float high = -1e9f;
        for (const auto& levels : relative) {
            if (f >= levels.size()) continue;
            low = std::min(low, levels[f]);
            high = std::max(high, levels[f]);
        }
        if (high >= low) spreads.push_back(high - low);
    }
    return spreads.empty() || percentile(spreads, 0.5) < kCopySpreadDb;
}

MicrophoneLabeler::MicrophoneLabeler(const std::vector<std::vector<float>>& trackLevelsDb,
                                     const std::vector<std::size_t>& tracks)
{
    for (auto t : tracks) {
        auto [relative, threshold] = relativeLevels(trackLevelsDb[t]);
        views_.push_back({std::move(relative), threshold});
    }
}

void MicrophoneLabeler::label(std::size_t begin, std::size_t end, const std::vector<bool>& speech, FrameLabels& labels)
{
    for (std::size_t f = begin; f < end && f < speech.size(); ++f) {
        auto level = [&](int v) { return views_[static_cast<std::size_t>(v)].relativeDb[f]; };
        auto active = [&](int v) {
            const auto& view = views_[static_cast<std::size_t>(v)];
            return f < view.relativeDb.size() && view.relativeDb[f] >= view.activeThresholdDb;
        };
        int loudest = -1;
        int runnerUp = -1;
        for (int v = 0; v < static_cast<int>(views_.size()); ++v) {
            if (!active(v)) continue;
            if (loudest < 0 || level(v) > level(loudest)) {
                runnerUp = loudest;
                loudest = v;
            } else if (runnerUp < 0 || level(v) > level(runnerUp)) {
                runnerUp = v;
            }
        }
        if (loudest < 0 || !speech[f]) {
            labels[f] = kNoSpeech;
            continue;
        }
        if (runnerUp >= 0 && level(loudest) - level(runnerUp) < kCrosstalkSpreadDb) {
            labels[f] = kCrosstalk;
            continue;
        }
        if (current_ < 0 || !active(current_) || level(loudest) - level(current_) > kSwitchMarginDb) current_ = loudest;
        labels[f] = current_;
    }
}

} // namespace orvane::tessaly
