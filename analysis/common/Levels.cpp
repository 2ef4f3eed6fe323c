/*
 * Cuts raw samples into per-frame dB levels and reads percentiles off a list of levels;
 * summarizeLevels takes the 90th percentile as the speech level and the 10th as the noise floor,
 * so their difference is the recording's usable range.
 */
#include "Levels.h"

#include <algorithm>
#include <cmath>

namespace orvane::tessaly {

namespace {
constexpr double kSpeechPercentile = 0.90;
constexpr double kNoisePercentile = 0.10;
}

float powerToDb(double meanPower)
{
    // The negated test also sends NaN, zero and negative power to kSilenceDb, so log10 only ever
    // sees a positive value.
    if (!(meanPower > 1e-10)) return kSilenceDb;
    return std::max(kSilenceDb, static_cast<float>(10.0 * std::log10(meanPower)));
}

std::vector<float> frameLevelsDb(const float* samples, std::size_t count, std::size_t frameSamples)
{
    std::vector<float> levels;
    if (frameSamples == 0) return levels;
    levels.reserve(count / frameSamples);
    // A trailing partial frame is dropped: 1000 samples in 160-sample frames give 6 levels, and
    // the last 40 samples are never measured.
    for (std::size_t start = 0; start + frameSamples <= count; start += frameSamples) {
        double power = 0.0;
        for (std::size_t i = start; i < start + frameSamples; ++i) power += static_cast<double>(samples[i]) * samples[i];
        levels.push_back(powerToDb(power / static_cast<double>(frameSamples)));
    }
    return levels;
}

double percentile(std::vector<float> values, double fraction)
{
    if (values.empty()) return 0.0;
    // The index rounds down: 11 values at 0.90 give index 9, the second largest; nth_element
    // reorders only this by-value copy.
    const auto index = static_cast<std::size_t>(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

LevelSummary summarizeLevels(const std::vector<float>& levelsDb)
{
    return {percentile(levelsDb, kSpeechPercentile), percentile(levelsDb, kNoisePercentile)};
}

} // namespace orvane::tessaly
